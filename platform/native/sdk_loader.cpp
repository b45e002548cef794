/*
 * Starts the native library in a fixed order and passes its requests for main-thread work on to
 * TuvoThread, remembering the library generation it started so that a repeated init does nothing.
 */
#include "platform/native/sdk_loader.h"

#include "engine/core/app_paths.h"
#include "engine/core/log.h"
#include "platform/native/sdk_library.h"
#include "platform/native/tuvo_crash.h"
#include "platform/native/tuvo_thread.h"

namespace tuvogame {

bool SdkLoader::init() {
  // Once per library: a library opened anew (SdkLibrary::UsePath) is brought up anew.
  if (s_initializedGeneration == SdkLibrary::Generation()) return true;
  TuvoThread::init();
  try {
    TUVO_NATIVE(Tuvogame_SdkLoader_setRequestAppThreadFunc)(&CRequestAppThreadFunc);
    // Comes before the library's own init, so the folder is already set when it starts.
    ShareDataFolder();
    TUVO_NATIVE(Tuvogame_SdkLoader_init)();
  } catch (const NotSupportedException& e) {
    engine::Log::Warning(std::string("SdkLoader init: ") + e.what());
    return false;
  }
  // Reached only on success, so a failed init can be tried again; generations start at 1, so the
  // initial 0 does not match.
  s_initializedGeneration = SdkLibrary::Generation();
  TuvoCrash::init();
  return true;
}

bool SdkLoader::IsInitialized() { return s_initializedGeneration == SdkLibrary::Generation(); }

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
