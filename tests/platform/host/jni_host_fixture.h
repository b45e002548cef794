#pragma once
// The bridge over a real JVM: the project's Java host activity, fresh for each test, with
// AndroidManager come up in the harness scene and registered with the facade.
#include <gtest/gtest.h>

#include <string>

#include "engine/java/java.h"
#include "harness.h"
#include "platform/host/android_manager.h"
#include "platform/host/tuvo_game.h"

namespace quillo::test {

class JniHostTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(engine::java::StartVm({.classPath = {QUILLO_JAVA_HOST_JAR}, .options = {"-Xcheck:jni"}, .libjvm = {}}, error))
        << error;
  }
  void SetUp() override {
    activity = engine::java::Class::Find("quillo.javahost.HostActivity")
                   .CallStatic<engine::java::Object>("fresh", "()Lquillo/javahost/HostActivity;");
    ASSERT_TRUE(activity);
    Configure("hold");
    manager = h.Scene().CreateObject("Bridge")->AddComponent<AndroidInvoke::AndroidManager>();
    ASSERT_TRUE(manager->AUM);
  }
  void TearDown() override {
    AndroidInvoke::TuvoGame().SetMono(nullptr);
    AndroidInvoke::TuvoGame::SetDelayCallUnScale(nullptr);
    h.Frames(1);
  }

  // mode: "hold" (the test answers), "now" (on the calling thread), "thread" (a Java thread).
  void Configure(const std::string& mode, bool ready = true, bool banner = true, const std::string& platform = "oppoAd",
                 int bangHeight = 88, const std::string& throwOn = "") {
    activity.Call("configure", "(Ljava/lang/String;ZZLjava/lang/String;ILjava/lang/String;)V", mode, ready, banner,
                  platform, bangHeight, throwOn);
  }
  // The host's calls since the last look, one a line.
  std::string TakeCalls() { return activity.Call<std::string>("takeCalls", "()Ljava/lang/String;"); }
  int Waiting(const std::string& method) { return activity.Call<int>("waiting", "(Ljava/lang/String;)I", method); }
  void AnswerVideo(const std::string& answer, int times = 1, bool onThread = true) {
    activity.Call("answerVideo", "(Ljava/lang/String;IZ)V", answer, times, onThread);
  }
  void AnswerSuccess(const std::string& method, const std::string& json, int action = 0) {
    activity.Call("answerLogin", "(Ljava/lang/String;ZILjava/lang/String;IZ)V", method, true, action, json, 0, true);
  }
  void AnswerFailure(const std::string& method, int code, int action = 0) {
    activity.Call("answerLogin", "(Ljava/lang/String;ZILjava/lang/String;IZ)V", method, false, action,
                  std::string("{}"), code, true);
  }

  Harness h;
  engine::java::Object activity;
  AndroidInvoke::AndroidManager* manager = nullptr;
};

}  // namespace quillo::test
