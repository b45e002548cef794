// The main-thread dispatcher: posts from the main thread run at once, posts from other
// threads run on the main thread in a later frame, in posting order, one batch per frame.
#include "platform/native/tuvo_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "platform/native/main_thread_dispatch_helper.h"

namespace {

using tuvogame::TuvoThread;
using Dispatcher = tuvogame::TuvoThread::MainThreadDispatcher;

// The join makes sure the action is queued before this returns, and it is also what makes
// capturing the parameter by reference sound.
void PostFromWorker(std::function<void()> action) {
  std::thread t([&] { TuvoThread::post(std::move(action)); });
  t.join();
}

class TuvoThreadTest : public ::testing::Test {
 protected:
  // gtest runs this on the test's own thread, which init records as the main thread.
  void SetUp() override { TuvoThread::init(); }
  // The queue is static and outlives a test, so a last frame drains it while this engine still
  // exists.
  void TearDown() override { h.Frames(1); }
  quillo::test::Harness h;
};

TEST_F(TuvoThreadTest, APostFromTheMainThreadRunsBeforePostReturns) {
  int runs = 0;
  TuvoThread::post([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  // Nothing is left queued: the direct call bypasses the queue instead of adding to it.
  EXPECT_EQ(Dispatcher::Pending(), 0u);
}

TEST_F(TuvoThreadTest, WorkerPostsRunInTheNextFrameOnTheMainThreadInPostingOrder) {
  std::vector<int> order;
  std::vector<std::thread::id> ranOn;
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i)
      TuvoThread::post([&order, &ranOn, i] {
        // Both vectors are touched only by callbacks on the main thread, so they need no lock.
        order.push_back(i);
        ranOn.push_back(std::this_thread::get_id());
      });
  });
  worker.join();
  // The worker has finished, yet nothing has run: only a frame drains the queue.
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(Dispatcher::Pending(), 3u);
  h.Frames(1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
  EXPECT_EQ(Dispatcher::Pending(), 0u);
}

TEST_F(TuvoThreadTest, WorkPostedByAWorkerWhileABatchRunsWaitsForALaterFrame) {
  std::vector<std::string> ran;
  PostFromWorker([&] {
    ran.push_back("first");
    // This runs inside a batch and waits for another thread's post. If the dispatcher held its
    // queue lock while running callbacks, the join would never return.
    PostFromWorker([&] { ran.push_back("late"); });
    TuvoThread::post([&] { ran.push_back("main, at once"); });  // on the main thread now
  });
  h.Frames(1);
  // "late" was queued after this frame had taken its batch, while the main thread's own post
  // skipped the queue.
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "main, at once"}));
  h.Frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "main, at once", "late"}));
}

TEST_F(TuvoThreadTest, ManyThreadsPostingAtOnceLoseNothingAndKeepEachThreadsOrder) {
  constexpr int kThreads = 8, kPosts = 2000;
  // Sized before the threads start, so the outer vector never moves. The inner ones grow only in
  // callbacks on the main thread.
  std::vector<std::vector<int>> seen(kThreads);
  // Holds the workers back until all eight exist, so that their posts really overlap.
  std::atomic<bool> go{false};
  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      // t and i are captured by value because the callback runs long after this loop step is over.
      for (int i = 0; i < kPosts; ++i) TuvoThread::post([&seen, t, i] { seen[t].push_back(i); });
      ++finished;
    });
  go = true;
  // The main thread drains frame by frame while the workers are still posting.
  while (finished.load() < kThreads) h.Frames(1);
  for (auto& w : workers) w.join();
  // Posts may arrive between the last drained frame and the final count. With all workers joined,
  // one more frame takes whatever remains.
  h.Frames(1);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPosts)) << "thread " << t;
    // ASSERT stops at the first wrong entry instead of printing up to 2000 failures.
    for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

TEST_F(TuvoThreadTest, InitAgainKeepsTheMainThreadAndOneDispatchComponent) {
  // SetUp has already called init, so this is the second call and the worker's below is the third.
  TuvoThread::init();
  std::thread([] { TuvoThread::init(); }).join();  // a worker cannot take over
  auto helpers = h.Scene().FindComponents<tuvogame::MainThreadDispatchHelper>();
  ASSERT_EQ(helpers.size(), 1u);
  EXPECT_EQ(helpers[0]->GetObject().GetName(), "MainThreadDispatchHelper");
  EXPECT_TRUE(Dispatcher::IsMainThread());
  int runs = 0;
  TuvoThread::post([&] { ++runs; });
  EXPECT_EQ(runs, 1);
}

TEST_F(TuvoThreadTest, AFailingCallbackIsLoggedAndTheRestOfItsBatchRuns) {
  std::vector<int> ran;
  std::thread worker([&] {
    TuvoThread::post([&] { ran.push_back(1); });
    // Placed between two good callbacks, so the test shows both that the exception is caught and
    // that the batch goes on after it.
    TuvoThread::post([] { throw std::runtime_error("boom"); });
    TuvoThread::post([&] { ran.push_back(3); });
  });
  worker.join();
  h.Frames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  EXPECT_EQ(h.Count(engine::LogLevel::Exception, "boom"), 1);
}

// A fresh engine has no dispatch component until init makes one: worker posts wait for it.
TEST(TuvoThreadLifecycle, PostsMadeBeforeTheDispatchComponentExistsWaitForIt) {
  { quillo::test::Harness earlier; TuvoThread::init(); }  // the main thread is known
  // The earlier engine took its scene and dispatch component with it, but the recorded main thread
  // is static and remains. The worker's post is therefore queued with nothing to drain it.
  quillo::test::Harness h;
  int runs = 0;
  PostFromWorker([&] { ++runs; });
  h.Frames(3);
  EXPECT_EQ(runs, 0);
  // Adds the component to the new scene; the post kept since before then runs in the next frame.
  TuvoThread::init();
  h.Frames(1);
  EXPECT_EQ(runs, 1);
}

// Run in a fresh process so that no main thread is recorded yet.
TEST(TuvoThreadDeathTest, InitOnAWorkerThreadIsRefusedAndLaterMainThreadPostsAreQueued) {
  // This style starts the test program again for the child instead of only forking, so its static
  // state is new even if earlier tests called init.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child can report only through its exit code, so each step has its own: 2 for the missing
  // log line, 3 for a recorded main thread, 4 for a post that ran at once or was not queued.
  EXPECT_EXIT(
      {
        quillo::test::Harness h;
        std::thread([] { TuvoThread::init(); }).join();
        if (h.Count(engine::LogLevel::Log, "Trying to Init a WorkerThread as the MainThread! ") != 1) std::exit(2);
        if (Dispatcher::IsMainThread()) std::exit(3);
        int runs = 0;
        TuvoThread::post([&] { ++runs; });
        if (runs != 0 || Dispatcher::Pending() != 1) std::exit(4);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
