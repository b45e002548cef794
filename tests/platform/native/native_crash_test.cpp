// A child process that really crashes leaves exactly one complete report, whose symbolised
// trace names the crashing function with its file and line; the child dies of the signal it
// would have died of, nothing in the handler allocates (the child's allocator would exit 86),
// and no run hangs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "crash_process.h"
#include "platform/native/crash_symbolizer.h"

namespace {

using namespace tuvogame;
namespace fs = std::filesystem;

// Each case runs the crash child in its own temporary folder, then checks how the child ended,
// which files it left and what the parsed and symbolised report says. Expected line numbers are
// not written down here but found by searching the child's source for markers, so that source may
// be edited freely as long as the markers stay on the crashing lines. The last tests look at
// single report fields and at cut-off text.
std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The lines of crash_child.cpp that carry the marker "crash:<mode>".
std::vector<int> MarkedLines(const std::string& mode) {
  std::ifstream source(std::string(QUILLO_TEST_FIXTURES) + "/crash_child.cpp");
  std::vector<int> lines;
  std::string line;
  for (int n = 1; std::getline(source, line); ++n) {
    std::string marker = "crash:" + mode;
    size_t at = line.find(marker);
    // The marker must end at a space or the line's end, so a mode cannot match a longer one that
    // begins with it. A mode may mark several lines, as overflow does, since the stack can run out
    // at either.
    if (at != std::string::npos && (at + marker.size() == line.size() || line[at + marker.size()] == ' ')) lines.push_back(n);
  }
  return lines;
}

// signal is what the process dies of and name is what the report shows; they differ for throw,
// which dies of SIGABRT but is named std::runtime_error.
struct Case {
  const char* mode;
  int signal;
  const char* function;
  const char* name;  // the report's name
};

// googletest finds this by name lookup; without it, a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.mode; }

class NativeCrash : public ::testing::TestWithParam<Case> {};

TEST_P(NativeCrash, LeavesOneCompleteReportNamingTheFunctionAndLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer build leaves faults to the sanitizer";
#endif
  const Case& c = GetParam();
  crashtest::TempFolder folder("crash");
  crashtest::ChildResult child = crashtest::RunChild(c.mode, folder.Path());
  // Checked first, because a child killed at the time limit would also pass for one that died of a
  // signal.
  ASSERT_TRUE(child.finished) << "the crashing child hung";
  ASSERT_FALSE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 86) << "the crash handler allocated";
  ASSERT_TRUE(WIFSIGNALED(child.status)) << "exit status " << WEXITSTATUS(child.status);
  EXPECT_EQ(WTERMSIG(child.status), c.signal);

  EXPECT_TRUE(crashtest::FilesIn(folder.Path(), ".tmp").empty());
  auto reports = crashtest::FilesIn(folder.Path(), ".native");
  ASSERT_EQ(reports.size(), 1u);
  std::optional<RawCrash> crash = ParseRawCrash(Read(reports[0]));
  ASSERT_TRUE(crash.has_value()) << "incomplete report";
  CrashSummary summary = Summarize(*crash, Symbolize(*crash));
  EXPECT_EQ(summary.name, c.name);

  // For throw, one single frame must hold both "CrashByThrow(" and the file with a marked line.
  // Any frame will do, since abort and throw end inside the runtime's own functions. If no marker
  // is found, this stays false and the test fails.
  bool named = false;
  for (int line : MarkedLines(c.mode)) {
    std::string where = std::string(c.function) + "(";
    std::string at = "/crash_child.cpp:" + std::to_string(line) + ")";
    std::istringstream frames(summary.trace);
    for (std::string frame; std::getline(frames, frame);)
      if (frame.find(where) != std::string::npos && frame.find(at) != std::string::npos) named = true;
  }
  EXPECT_TRUE(named) << "trace:\n" << summary.trace;
}

INSTANTIATE_TEST_SUITE_P(
    Crashes, NativeCrash,
    ::testing::Values(Case{"null-write", SIGSEGV, "CrashByNullWrite", "SIGSEGV"}, Case{"abort", SIGABRT, "CrashByAbort", "SIGABRT"},
                      Case{"throw", SIGABRT, "CrashByThrow", "std::runtime_error"},
                      Case{"overflow", SIGSEGV, "CrashByOverflow", "SIGSEGV"},
                      Case{"worker-overflow", SIGSEGV, "CrashByOverflow", "SIGSEGV"},
                      Case{"double-free", SIGABRT, "CrashInsideFree", "SIGABRT"},
                      Case{"two-threads", SIGSEGV, "CrashByNullWrite", "SIGSEGV"}),
    [](const ::testing::TestParamInfo<Case>& info) {
      // Test names may not contain a dash, so null-write becomes null_write.
      std::string name = info.param.mode;
      for (char& ch : name)
        if (ch == '-') ch = '_';
      return name;
    });

// The one raw report a crash of this mode leaves.
std::optional<RawCrash> OnlyReport(const std::string& mode) {
  crashtest::TempFolder folder("crash");
  crashtest::RunChild(mode, folder.Path());
  auto reports = crashtest::FilesIn(folder.Path(), ".native");
  if (reports.size() != 1) return std::nullopt;
  return ParseRawCrash(Read(reports[0]));
}

TEST(NativeCrashReport, TheUncaughtExceptionsMessageAndTheCrashingThreadAreKept) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer build leaves faults to the sanitizer";
#endif
  auto thrown = OnlyReport("throw");
  ASSERT_TRUE(thrown);
  EXPECT_EQ(thrown->exceptionWhat, "level data broken");
  EXPECT_TRUE(thrown->mainThread);

  auto threaded = OnlyReport("two-threads");
  ASSERT_TRUE(threaded);
  EXPECT_FALSE(threaded->mainThread);
  // Either thread may be the one reported, so only the common start of their names is checked.
  EXPECT_EQ(threaded->threadName.rfind("crasher-", 0), 0u) << threaded->threadName;
}

TEST(NativeCrashReport, ACutOffReportIsNotTakenForAComplete) {
  // Everything but the closing "end" line is here, so adding it is what makes the report complete;
  // the garbage case shows that "end" alone is not enough.
  std::string text = std::string("quillo-native-crash 1\nsignal 11 SIGSEGV\nframe 0x10\nmaps\n");
  EXPECT_FALSE(ParseRawCrash(text).has_value());
  EXPECT_FALSE(ParseRawCrash("garbage\nend\n").has_value());
  EXPECT_TRUE(ParseRawCrash(text + "end\n").has_value());
}

}  // namespace
