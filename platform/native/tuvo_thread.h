#pragma once
// The main-thread dispatcher: native SDK callbacks and worker threads hand work to the game's
// main thread here. A post made on the main thread runs at once; a post from any other thread
// is queued and runs on the main thread in a later frame, in posting order.
//
// The queue's mutex is the one lock of the platform bindings. It is held only to append, to
// test for work and to swap the whole backlog out, so posting threads never wait for game
// work, and the posted callbacks always run outside it (a callback may post again).
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/object.h"

namespace tuvogame {

class MainThreadDispatchHelper;

class TuvoThread {
 public:
  // The dispatcher learns the main thread and gets its dispatch component.
  static void init();
  // Runs action on the main thread: at once when called there, else in a later frame.
  static void post(std::function<void()> action);

  class MainThreadDispatcher {
   public:
    // Records the calling thread as the main thread (unless one is already recorded) and
    // creates the dispatch component in the current engine's scene when there is none.
    static void init();
    static void sendMessage(std::function<void()> action);
    // Runs the whole backlog once, in posting order; the dispatch component calls it once
    // per frame.
    static void Dispatch();
    // True on the recorded main thread.
    static bool IsMainThread();
    // Entries waiting in the queue (takes the lock).
    static size_t Pending();

   private:
    static inline std::vector<std::function<void()>> msgQueue;          // posted work, in order
    static inline std::mutex queueMutex;                                // guards msgQueue
    static inline engine::Ref<MainThreadDispatchHelper> dispatchHelper; // drains the queue
    static inline std::atomic<std::thread::id> mainThread{};           // written once by init
  };
};

}  // namespace tuvogame
