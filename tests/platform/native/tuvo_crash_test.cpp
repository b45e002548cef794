// Error log lines become crash reports: which lines are reported, how the exception type,
// message and trace are parsed out of them and cleaned, and the quit-once rule. Reports are
// read back from a stand-in library that records them.
#include "platform/native/tuvo_crash.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "engine/core/app_paths.h"
#include "engine/core/log.h"
#include "harness.h"
#include "platform/native/sdk_library.h"
#include "probe/probe_controls.h"

namespace {

using namespace tuvogame;
using engine::LogLevel;

class TuvoCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SdkLibrary::UsePath(QUILLO_PROBE_LIBRARY);
    // Opening a file that is already loaded gives the same copy, so probe refers to the very state
    // the binding's calls write to.
    void* handle = dlopen(QUILLO_PROBE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr);
    probe = reinterpret_cast<ProbeState* (*)()>(dlsym(handle, "probe_state"))();
    *probe = ProbeState{};
    // Set before init, because the crash handler's queue folder lies under the data folder and
    // init fails if that path does not fit.
    engine::AppPaths::Get().SetDataFolder(h.DataDir().string());
    // Clears what an earlier test left in the static binding, such as the auto-quit setting, so
    // that init starts afresh.
    TuvoCrash::ResetForTests();
    TuvoCrash::init();
    ASSERT_TRUE(TuvoCrash::isInitialized());
  }
  void TearDown() override {
    TuvoCrash::ResetForTests();
    engine::AppPaths::Get().SetDataFolder("");
  }
  // As a member it is built before SetUp and destroyed after TearDown, so the data folder exists
  // for as long as the binding uses it.
  quillo::test::Harness h;
  ProbeState* probe = nullptr;
};

TEST_F(TuvoCrashTest, OnlyErrorAndExceptionLinesAreReportedAndAgentLinesNever) {
  engine::Log::Warning("a warning");
  engine::Log::Assert("an assert");
  engine::Log::Info("plain");
  // The level alone would let this line through; its agent tag is what keeps it out, so the
  // library's own output cannot feed back into reports.
  engine::Log::Error("[CrashAgent] <Log> from the library itself");
  EXPECT_TRUE(probe->reports.empty());
  engine::Log::Error("the level file is missing");
  // Exactly one report also proves that the four lines above added none.
  ASSERT_EQ(probe->reports.size(), 1u);
  const ProbeReport& r = probe->reports[0];
  EXPECT_EQ(r.category, 4);
  EXPECT_EQ(r.type, "VexelError");
  EXPECT_EQ(r.msg, "the level file is missing");
  EXPECT_EQ(r.quit, 0);
  EXPECT_FALSE(r.trace.empty());  // the engine's current stack stands in for a missing trace
  // The report's own line goes to the library, not through the engine log.
  ASSERT_FALSE(probe->printed.empty());
  EXPECT_EQ(probe->printed.back().first, static_cast<int>(LogPriority::Error));
  // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
  // stack text after it open.
  EXPECT_EQ(probe->printed.back().second.rfind("ReportException: VexelError the level file is missing\n*********\n", 0), 0u);
}

// In the first case the namespace is dropped from the type, the reason ends before " at ", and the
// rest becomes the trace without its offset and file. With no type in the text, an Exception line
// is named VexelException and keeps its whole message. A type splits off at its colon, and line
// breaks in the reason survive.
TEST_F(TuvoCrashTest, MessagesAreParsedIntoNameReasonAndTrace) {
  struct Case {
    LogLevel level;
    std::string message, trace;
    // When both the log call and the message carry a trace, the given one comes first: "Lua.Run
    // ()" precedes the lines cut from the Lua message.
    std::string name, reason, expectedTrace;
  } cases[] = {
      {LogLevel::Error,
       "Unhandled Exception: System.NullReferenceException: Object reference not set at Game.Foo.Bar () [0x00000] in "
       "<filename unknown>:0",
       "", "NullReferenceException", "Object reference not set", "Game.Foo.Bar ()\n"},
      {LogLevel::Exception, "NullReferenceException: Object reference not set to an instance of an object", "Game.A:B()\n",
       "NullReferenceException", "Object reference not set to an instance of an object", "Game.A.B()\n"},
      {LogLevel::Exception, "the map is broken\nsecond line", "X.Y ()", "VexelException", "the map is broken\nsecond line", "X.Y ()\n"},
      {LogLevel::Exception, "KeyException: multi\nline detail", "X.Y ()", "KeyException", "multi\nline detail", "X.Y ()\n"},
      {LogLevel::Error,
       "Unhandled Exception: LuaScriptException: main.lua:3: bad call stack traceback: [C]: in ? [string \"main.lua\"]:3",
       "Lua.Run ()", "LuaScriptException", "main.lua:3: bad call ",
       "Lua.Run ()\n[C]. in ?\n[string \"main.lua\"].3\n"},
      {LogLevel::Error, "Unhandled Exception: .Odd: detail", "T ()", ".Odd", "detail", "T ()\n"},
  };
  for (const Case& c : cases) {
    // Without this the size check below would count the reports of earlier cases.
    probe->reports.clear();
    // Calls the handler directly, so each case controls the exact message, trace and level.
    TuvoCrash::OnLogMessage(c.message, c.trace, c.level);
    ASSERT_EQ(probe->reports.size(), 1u) << c.message;
    EXPECT_EQ(probe->reports[0].type, c.name) << c.message;
    EXPECT_EQ(probe->reports[0].msg, c.reason) << c.message;
    EXPECT_EQ(probe->reports[0].trace, c.expectedTrace) << c.message;
  }
}

// Colons become dots, except in the second case, where the path is cut to start at /Assets/ and
// ":12" survives; without a leading slash it turns into ".12". In the last case the agent,
// constructor, System and ShimEnumerator lines and the blank one vanish, and the remaining line is
// trimmed.
TEST_F(TuvoCrashTest, TraceLinesAreCleaned) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Game.Foo:Bar()", "Game.Foo.Bar()\n"},
      {"Foo.Bar () (at /home/build/Proj/Assets/Script/Foo.cs:12)", "Foo.Bar () (at /Assets/Script/Foo.cs:12)\n"},
      {"Foo.Bar () (at Assets/Script/Foo.cs:12)", "Foo.Bar () (at Assets/Script/Foo.cs.12)\n"},
      {"CrashAgent.Report ()\nA..ctor ()\nSystem.Collections.Generic.List.Add ()\nShimEnumerator.x\n  Keep:Me  \n\n",
       "Keep.Me\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(TuvoCrash::CleanStackTrace(c.in), c.out) << c.in;
}

TEST_F(TuvoCrashTest, WithAutoQuitTheFirstUncaughtReportQuitsAndNothingIsReportedAfter) {
  TuvoCrash::setAutoQuitApplicationAfterReport(true);
  engine::Log::Error("first");
  engine::Log::Exception("SomeException: second", "A.B ()");
  // The report for "first" uses up the single automatic quit, so "second" is dropped although its
  // level would qualify.
  ASSERT_EQ(probe->reports.size(), 1u);
  EXPECT_EQ(probe->reports[0].quit, 1);
  // A report asked for by the game itself is not automatic and still goes out.
  TuvoCrash::HandleLogMessage(LogPriority::Warn, "Manual", "asked for", "A.B ()", false);
  ASSERT_EQ(probe->reports.size(), 2u);
  EXPECT_EQ(probe->reports[1].quit, 0);
}

TEST_F(TuvoCrashTest, AnInitThatFailedLeavesNoLogHandlerBehindToReportTwice) {
  TuvoCrash::ResetForTests();
  // A queue folder too long for the crash handler's path buffer makes init fail.
  std::string deep = h.DataDir().string();
  while (deep.size() < 2100) deep += "/" + std::string(200, 'd');
  // Each added segment is 201 characters long, so the loop has brought the path to at least 2100.
  engine::AppPaths::Get().SetDataFolder(deep);
  TuvoCrash::init();
  ASSERT_FALSE(TuvoCrash::isInitialized());
  // Only the folder is put right. There is no reset here, so the second init meets whatever the
  // failed one left behind.
  engine::AppPaths::Get().SetDataFolder(h.DataDir().string());
  TuvoCrash::init();
  ASSERT_TRUE(TuvoCrash::isInitialized());
  engine::Log::Error("the level file is missing");
  // A handler still subscribed from the failed init would make this 2.
  EXPECT_EQ(probe->reports.size(), 1u);
}

TEST(FormatNumbered, ReplacesNumberedPlaceholdersOnly) {
  // There are two arguments, so {0} and {1} are replaced, repeats included. {2} has no argument,
  // and {x} and {} hold no number, so all three stay as written.
  EXPECT_EQ(FormatNumbered("{1}-{0}-{0} {x} {2} {}", {"a", "b"}), "b-a-a {x} {2} {}");
}

}  // namespace
