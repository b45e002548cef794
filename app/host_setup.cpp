/*
 * Puts an object named Host into the scene with the component that stands for the phone, picked by
 * name: the desktop host, or an AndroidManager with or without a Java VM started for it. For jni
 * the class path is worked out first, then the VM starts, then the bridge is added and checked for
 * an activity. A failure comes back as false with its reason in error.
 */
#include "app/host_setup.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/core/app_paths.h"
#include "engine/core/scene.h"
#include "engine/java/java.h"
#include "game/data/data_manager.h"
#include "game/play/tools_manager.h"
#include "platform/host/android_manager.h"
#include "platform/host/desktop/desktop_host.h"

namespace quillo {

namespace {

// The Java host's jar: the installed one in the content root's java/ folder, else the build's.
std::string JavaHostJar() {
  const std::filesystem::path built(QUILLO_JAVA_HOST_JAR);
  const std::filesystem::path installed =
      std::filesystem::path(engine::AppPaths::Get().ContentRoot()) / "java" / built.filename();
  // With an error code the check does not throw: a path that cannot be examined counts as no jar,
  // and the build's path is returned unchecked.
  std::error_code ec;
  return std::filesystem::is_regular_file(installed, ec) ? installed.string() : built.string();
}

std::vector<std::string> JavaClassPath() {
  const char* fromEnv = std::getenv("QUILLO_JAVA_CLASSPATH");
  std::vector<std::string> path;
  // A variable that is set but empty counts as unset.
  std::istringstream in(fromEnv && *fromEnv ? fromEnv : JavaHostJar());
  // Empty entries are dropped: a.jar::b.jar gives a.jar and b.jar.
  for (std::string entry; std::getline(in, entry, ':');)
    if (!entry.empty()) path.push_back(entry);
  return path;
}

}  // namespace

void VibrateAsCameraShake(float seconds, float strength) {
  if (proQuillo::DataManager::Instance().GetTogShake()) proQuillo::ToolsManager::Instance().ShakeCamera(seconds, strength);
}

bool InstallHost(engine::Engine& eng, const std::string& host, std::string& error) {
  engine::Scene& scene = eng.GetScene();
  if (host == "desktop") {
    auto* desktop = scene.CreateObject("Host")->AddComponent<AndroidInvoke::DesktopHost>();
    desktop->SetVibrate(VibrateAsCameraShake);
    return true;
  }
  if (host == "jni") {
    if (!engine::java::StartVm({.classPath = JavaClassPath(), .options = {}, .libjvm = {}}, error)) return false;
    auto* bridge = scene.CreateObject("Host")->AddComponent<AndroidInvoke::AndroidManager>();
    if (!bridge->AUM) {
      error = "the Java host has no activity in " + bridge->playerClass + ".currentActivity (see the log)";
      return false;
    }
    return true;
  }
  if (host == "none") {
    scene.CreateObject("Host")->AddComponent<AndroidInvoke::AndroidManager>();
    return true;
  }
  error = "no host named '" + host + "' (desktop, jni or none)";
  return false;
}

}  // namespace quillo
