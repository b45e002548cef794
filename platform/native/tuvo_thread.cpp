#include "platform/native/tuvo_thread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/native/main_thread_dispatch_helper.h"

namespace tuvogame {

namespace {
// The process's first thread is the only one that can be the game's main thread; any other
// thread asking to be recorded as it is a worker.
bool IsProcessFirstThread() {
#ifdef __linux__
  return static_cast<pid_t>(syscall(SYS_gettid)) == getpid();
#else
  return true;
#endif
}
}  // namespace

void TuvoThread::init() { MainThreadDispatcher::init(); }

void TuvoThread::post(std::function<void()> action) { MainThreadDispatcher::sendMessage(std::move(action)); }

void TuvoThread::MainThreadDispatcher::init() {
  if (mainThread.load() == std::thread::id()) {
    if (!IsProcessFirstThread()) {
      engine::Log::Info("Trying to Init a WorkerThread as the MainThread! ");
      return;
    }
    mainThread.store(std::this_thread::get_id());
  }
  // Scene objects belong to the main thread: a worker never builds the dispatch component.
  if (!IsMainThread()) {
    engine::Log::Info("Trying to Init a WorkerThread as the MainThread! ");
    return;
  }
  if (dispatchHelper) return;
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) {
    engine::Log::Error("MainThreadDispatcher init: no engine to host the dispatch component");
    return;
  }
  engine::Scene& scene = eng->GetScene();
  engine::SceneObject* obj = scene.CreateObject("MainThreadDispatchHelper");
  dispatchHelper = obj->AddComponent<MainThreadDispatchHelper>();
  scene.KeepOnLoad(obj);
}

bool TuvoThread::MainThreadDispatcher::IsMainThread() {
  std::thread::id main = mainThread.load();
  return main != std::thread::id() && main == std::this_thread::get_id();
}

void TuvoThread::MainThreadDispatcher::sendMessage(std::function<void()> action) {
  if (IsMainThread()) {
    if (action) action();
    return;
  }
  std::lock_guard<std::mutex> lock(queueMutex);
  msgQueue.push_back(std::move(action));
}

size_t TuvoThread::MainThreadDispatcher::Pending() {
  std::lock_guard<std::mutex> lock(queueMutex);
  return msgQueue.size();
}

void TuvoThread::MainThreadDispatcher::Dispatch() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(queueMutex);
    if (msgQueue.empty()) return;
    batch.swap(msgQueue);
  }
  // One failing callback must not cost the rest of the batch their run: each is caught and
  // logged on its own, as the engine does for a failing hook.
  for (auto& action : batch) {
    if (!action) continue;
    try {
      action();
    } catch (...) {
      engine::Log::Exception(engine::DescribeCurrentException(), engine::Log::StackTrace());
    }
  }
}

}  // namespace tuvogame
