#include "platform/native/sdk_loader.h"

#include "engine/core/app_paths.h"
#include "engine/core/log.h"
#include "platform/native/sdk_library.h"
#include "platform/native/tuvo_crash.h"
#include "platform/native/tuvo_thread.h"

namespace tuvogame {

bool SdkLoader::init() {
  if (s_initialized) return true;
  TuvoThread::init();
  try {
    TUVO_NATIVE(Tuvogame_SdkLoader_setRequestAppThreadFunc)(&CRequestAppThreadFunc);
    ShareDataFolder();
    TUVO_NATIVE(Tuvogame_SdkLoader_init)();
  } catch (const NotSupportedException& e) {
    engine::Log::Warning(std::string("SdkLoader init: ") + e.what());
    return false;
  }
  s_initialized = true;
  TuvoCrash::init();
  return true;
}

void SdkLoader::ShareDataFolder() {
  try {
    TUVO_NATIVE(tuvogame_desktop_setDataFolder)(engine::AppPaths::Get().DataFolder().c_str());
  } catch (const NotSupportedException&) {
    // phone builds of the library choose their own folder
  }
}

void SdkLoader::CRequestAppThreadFunc() {
  TuvoThread::post([] { TUVO_NATIVE(Tuvogame_SdkLoader_dispatchAppThread)(); });
}

}  // namespace tuvogame
