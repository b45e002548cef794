// A thousand real crashes: every one leaves exactly one complete report and none a
// half-written one; the queue's cap then keeps the newest 30. Prints its figures.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "crash_process.h"
#include "platform/native/crash_symbolizer.h"
#include "sdk/tuvogame/tuvogame.h"

namespace {

// Four threads share one counter and start child processes that really crash, all writing into one
// queue folder. The files are counted once the threads are joined, and only then is the desktop
// library given the folder to trim, because trimming deletes reports that the first counts need.
// The totals check each other: signals seen by the parent, files found, files that parse and
// temporary files left behind.
constexpr int kCrashes = 1000;
constexpr int kWorkers = 4;

TEST(CrashStress, AThousandCrashesLeaveAThousandCompleteReports) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer build leaves faults to the sanitizer";
#endif
  crashtest::TempFolder data("crash-stress");
  std::filesystem::path queue = data.Path() / "crash_reports";
  std::filesystem::create_directories(queue);
  std::atomic<int> next{0}, signalled{0}, hung{0};
  auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w)
    workers.emplace_back([&] {
      // fetch_add returns the old value, so 0 to 999 each start one child; every worker then draws
      // one number too many and stops, leaving the counter at 1004.
      while (next.fetch_add(1) < kCrashes) {
        crashtest::ChildResult child = crashtest::RunChild(next % 2 ? "null-write" : "throw", queue, true);
        if (!child.finished) ++hung;
        // A child killed at the time limit also ends by a signal, so finished is tested too and
        // only the child's own crashes count.
        if (child.finished && WIFSIGNALED(child.status)) ++signalled;
      }
    });
  for (auto& w : workers) w.join();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  auto reports = crashtest::FilesIn(queue, ".native");
  int complete = 0;
  for (const auto& path : reports) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    if (tuvogame::ParseRawCrash(text.str())) ++complete;
  }
  size_t partial = crashtest::FilesIn(queue, ".tmp").size();

  void* library = dlopen(QUILLO_DESKTOP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr);
  // The library takes the parent folder; the queue is its crash_reports subfolder.
  reinterpret_cast<decltype(tuvogame_desktop_setDataFolder)*>(dlsym(library, "tuvogame_desktop_setDataFolder"))(
      data.Path().c_str());
  reinterpret_cast<decltype(tuvogame_desktop_trimCrashQueue)*>(dlsym(library, "tuvogame_desktop_trimCrashQueue"))();
  size_t kept = crashtest::FilesIn(queue, ".native").size();

  std::printf("crashes=%d\nsignalled=%d\nhung=%d\nreports=%zu\ncomplete_reports=%d\npartial_reports=%zu\n"
              "seconds=%.2f\nkept_after_cap=%zu\n",
              kCrashes, signalled.load(), hung.load(), reports.size(), complete, partial, seconds, kept);
  EXPECT_EQ(hung.load(), 0);
  EXPECT_EQ(signalled.load(), kCrashes);
  EXPECT_EQ(reports.size(), static_cast<size_t>(kCrashes));
  EXPECT_EQ(complete, kCrashes);
  EXPECT_EQ(partial, 0u);
  EXPECT_EQ(kept, 30u);
}

}  // namespace
