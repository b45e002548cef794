// The update's file worker: the jobs of a strand run in order while strands run side by
// side, flushes run on threads of their own, and a RunAlone job waits for them.
#include "hotfix/file_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "harness.h"

namespace quillo::test {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(FileWorker, StrandsKeepTheirOrderAndAloneWorkWaitsForTheFlushesBeforeIt) {
  Harness h;
  Hotfix::FileWorker worker(3, 4);

  // Four strands of 100 jobs each, given interleaved.
  constexpr int kStrands = 4, kJobs = 100;
  std::mutex mutex;
  std::vector<std::vector<int>> seen(kStrands);
  std::atomic<int> inside[kStrands] = {};
  std::atomic<bool> overlapped{false};
  std::vector<Hotfix::FileWorker::StrandRef> strands;
  for (int s = 0; s < kStrands; ++s) strands.push_back(Hotfix::FileWorker::NewStrand());
  for (int j = 0; j < kJobs; ++j) {
    for (int s = 0; s < kStrands; ++s) {
      worker.RunInOrder(strands[s], [&, s, j] {
        if (inside[s]++ > 0) overlapped = true;
        std::this_thread::sleep_for(microseconds(j % 3 * 50));
        {
          std::lock_guard lock(mutex);
          seen[s].push_back(j);
        }
        --inside[s];
      });
    }
  }

  // Slow flushes, then alone work, then plain work given after it.
  std::atomic<int> flushed{0}, flushesSeenByAlone{-1};
  std::atomic<bool> aloneDone{false}, afterSawAloneDone{false};
  int results = 0;
  for (int i = 0; i < 4; ++i) {
    worker.RunFlush<int>(
        [&] {
          std::this_thread::sleep_for(milliseconds(20));
          return ++flushed;
        },
        [&](int) { ++results; });
  }
  worker.RunAlone<bool>(
      [&] {
        flushesSeenByAlone = flushed.load();
        std::this_thread::sleep_for(milliseconds(5));
        aloneDone = true;
        return true;
      },
      [&](bool) { ++results; });
  worker.Run<bool>(
      [&] {
        afterSawAloneDone = aloneDone.load();
        return true;
      },
      [&](bool) { ++results; });

  ASSERT_TRUE(h.FramesUntil([&] { return worker.Pending() == 0 && results == 6; }));
  EXPECT_FALSE(overlapped) << "two jobs of one strand ran at once";
  for (int s = 0; s < kStrands; ++s) {
    ASSERT_EQ(seen[s].size(), size_t(kJobs));
    for (int j = 0; j < kJobs; ++j) EXPECT_EQ(seen[s][j], j) << "strand " << s;
  }
  EXPECT_EQ(flushesSeenByAlone, 4);
  EXPECT_TRUE(afterSawAloneDone);
}

}  // namespace
}  // namespace quillo::test
