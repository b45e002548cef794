// Tuvogame_SdkLoader_*: the app-thread queue. Callbacks to the game run only inside
// Tuvogame_SdkLoader_dispatchAppThread, which the game calls on its main thread after the
// library asked for it.
#include <atomic>
#include <mutex>
#include <thread>

#include "internal.h"

namespace tuvolib {

namespace {
std::mutex g_mutex;
std::vector<std::function<void()>> g_queue;      // work for the app thread, in order
std::atomic<TuvoVoidFunc> g_request{nullptr};    // the game's app-thread request
std::atomic<std::thread::id> g_appThread{};      // the thread that called init
std::vector<std::string> g_resPaths;             // addResPath, kept for the record
}  // namespace

void PostToApp(std::function<void()> work) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queue.push_back(std::move(work));
  }
  if (TuvoVoidFunc request = g_request.load()) request();
}

bool OnAppThread() { return g_appThread.load() == std::this_thread::get_id(); }

bool RefuseOnAppThread(const char* function) {
  if (!OnAppThread()) return false;
  Say(std::string(function) + " blocks and must not be called on the app thread");
  return true;
}

}  // namespace tuvolib

using namespace tuvolib;

extern "C" {

void Tuvogame_SdkLoader_init(void) {
  g_appThread.store(std::this_thread::get_id());
  tuvogame_desktop_trimCrashQueue();
}

void Tuvogame_SdkLoader_setRequestAppThreadFunc(TuvoVoidFunc func) { g_request.store(func); }

void Tuvogame_SdkLoader_dispatchAppThread(void) {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    batch.swap(g_queue);
  }
  for (auto& work : batch) work();
}

void Tuvogame_SdkLoader_addResPath(const char* path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_resPaths.push_back(Str(path));
}

}  // extern "C"
