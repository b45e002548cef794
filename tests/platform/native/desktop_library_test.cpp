// The desktop library through the game's binding: durable typed preferences, the sign-in
// calendar on real dates, local rankings and goods, ads and toasts handed to a registered
// host, "not on this platform" answers, the crash-report queue and its caps, and a real crash
// that becomes a symbolised report at the next start and in quillo --crash-reports.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "crash_process.h"
#include "engine/core/app_paths.h"
#include "engine/core/log.h"
#include "harness.h"
#include "platform/native/crash_reports.h"
#include "platform/native/desktop_host.h"
#include "platform/native/game_preferences.h"
#include "platform/native/game_rank.h"
#include "platform/native/game_sign.h"
#include "platform/native/sdk_library.h"
#include "platform/native/sdk_loader.h"
#include "platform/native/tuvo_account.h"
#include "platform/native/tuvo_ads.h"
#include "platform/native/tuvo_crash.h"
#include "platform/native/tuvo_games.h"
#include "platform/native/tuvo_share.h"

namespace {

using namespace tuvogame;
namespace fs = std::filesystem;

// What the registered host was asked.
struct HostLog {
  std::vector<std::string> toasts;
  std::vector<std::pair<std::string, int>> ads;  // position, ticket
};
// Global, so that the hook lambdas can reach it without a capture; SetUp replaces it with an empty
// log, so no test sees the calls of an earlier one.
HostLog g_host;

// Gives each test the harness's data folder and the desktop library, reached both through the
// binding and through the raw handle. The data folder and library path are set before
// SdkLoader::init runs. Host registration and crash state belong to the whole process, so they are
// cleared before and after a test. The handle is not closed, so state inside the library can
// outlast a test.
class DesktopLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AppPaths::Get().SetDataFolder(h.DataDir().string());
    SdkLibrary::UsePath(QUILLO_DESKTOP_LIBRARY);
    library = dlopen(QUILLO_DESKTOP_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr);
    TuvoCrash::ResetForTests();
    ASSERT_TRUE(SdkLoader::init());
    g_host = HostLog{};
    DesktopHost::Unregister();
  }
  void TearDown() override {
    DesktopHost::Unregister();
    TuvoCrash::ResetForTests();
    engine::AppPaths::Get().SetDataFolder("");
  }
  // Fn is the function type, taken by callers with decltype from the declaration, so the cast
  // follows the declared signature. The name must be an exported one: dlsym gives null for an
  // unknown symbol.
  template <typename Fn>
  Fn* Native(const char* name) {
    return reinterpret_cast<Fn*>(dlsym(library, name));
  }
  fs::path Queue() const { return h.DataDir() / "crash_reports"; }
  // Runs frames until the worker's answer has come to the main thread.
  template <typename T>
  T Await(std::optional<T>& answer) {
    // The optional is taken by reference because the callback fills it while the frames run. If no
    // answer comes, the failure is recorded and T{} is returned, so the test goes on without
    // reading an empty optional.
    EXPECT_TRUE(h.FramesUntil([&] { return answer.has_value(); }));
    return answer.value_or(T{});
  }

  quillo::test::Harness h;
  void* library = nullptr;
};

TEST_F(DesktopLibrary, PreferencesAreTypedAndSurviveReopening) {
  GamePreferences::setInt("level", 12, false);
  GamePreferences::setFloat("volume", 0.25f, false);
  GamePreferences::setString("name", "小明", true);
  // Written and deleted before the store is reopened, so the hasKey check below shows that the
  // deletion lasts as well as the writes.
  GamePreferences::setString("gone", "x", false);
  GamePreferences::deleteKey("gone", true);
  SdkLoader::ShareDataFolder();  // the library closes and opens its store again

  EXPECT_EQ(GamePreferences::getInt("level", -1), 12);
  EXPECT_FLOAT_EQ(GamePreferences::getFloat("volume", -1), 0.25f);
  EXPECT_EQ(GamePreferences::getString("name", "?"), "小明");
  EXPECT_EQ(GamePreferences::getInt("name", -1), -1);  // written as text, read as a number: the default
  EXPECT_EQ(GamePreferences::getString("missing", "def"), "def");
  EXPECT_TRUE(GamePreferences::hasKey("level"));
  EXPECT_FALSE(GamePreferences::hasKey("gone"));
  EXPECT_TRUE(fs::exists(h.DataDir() / "tuvogame.sqlite"));
}

TEST_F(DesktopLibrary, SignInOncePerDayOnRealDatesCountingConsecutiveDays) {
  const std::string mode = "daily";
  EXPECT_TRUE(GameSign::isNeedSign(mode));
  EXPECT_EQ(GameSign::getLastAndCurrentIntervalSignDay(mode), -1);
  std::optional<int> first, again;
  // The answer arrives through the callback while Await runs frames, so the getters below are read
  // only after it.
  GameSign::sign(mode, [&](int ret) { first = ret; });
  EXPECT_EQ(Await(first), TUVOGAME_OK);
  EXPECT_EQ(GameSign::getSignNum(mode), 1);
  EXPECT_EQ(GameSign::getLastSignDate(mode), GameSign::getCurrentDate());
  EXPECT_FALSE(GameSign::isNeedSign(mode));
  GameSign::sign(mode, [&](int ret) { again = ret; });
  EXPECT_EQ(Await(again), TUVOGAME_ERR_FAILED);
  // The blocking call refuses the app thread.
  EXPECT_EQ(Native<decltype(Tuvogame_GameSign_signSync)>("Tuvogame_GameSign_signSync")(mode.c_str()), TUVOGAME_ERR_APP_THREAD);

  // Yesterday's sign makes today's the second in a row; one from three days ago starts again.
  auto signAfter = [&](int daysAgo) {
    using namespace std::chrono;
    // Dates are plain numbers in the form yyyymmdd: 20240301 splits into 2024, 3 and 1. The
    // subtraction goes through sys_days because taking 1 from the number itself would give
    // 20240300, while the calendar gives 20240229.
    int today = GameSign::getCurrentDate();
    year_month_day ymd{sys_days{year{today / 10000} / month{unsigned(today / 100 % 100)} / day{unsigned(today % 100)}} -
                       days{daysAgo}};
    int last = int(ymd.year()) * 10000 + int(unsigned(ymd.month())) * 100 + int(unsigned(ymd.day()));
    sqlite3* db = nullptr;
    sqlite3_open((h.DataDir() / "tuvogame.sqlite").c_str(), &db);
    // Rewrites the stored row through a second connection, as if the last sign had been daysAgo
    // days back with a count of 4. The first sign of this test has to have created the row, since
    // an UPDATE without a match changes nothing.
    std::string sql = "UPDATE sign SET last_date = " + std::to_string(last) + ", num = 4 WHERE mode = 'daily'";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::optional<int> ret;
    GameSign::sign(mode, [&](int r) { ret = r; });
    EXPECT_EQ(Await(ret), TUVOGAME_OK);
    return GameSign::getSignNum(mode);
  };
  // The row is reset on each call, so the two cases do not build on each other: one day back gives
  // 4 + 1 = 5, three days back breaks the run and gives 1.
  EXPECT_EQ(signAfter(1), 5);
  EXPECT_EQ(signAfter(3), 1);
}

TEST_F(DesktopLibrary, DayIntervalsCrossMonthsYearsAndLeapDays) {
  // February 28 to March 1 is 2 days in 2024, which has a 29th, and 1 day in 2023. Swapped dates
  // give a negative count, and 2000 is a leap year although it is divisible by 100, hence 366.
  struct Case {
    int from, to, days;
  } cases[] = {{20240228, 20240301, 2}, {20230228, 20230301, 1}, {20231231, 20240101, 1}, {20240301, 20240228, -2},
               {20000101, 20010101, 366}};
  for (const Case& c : cases) EXPECT_EQ(GameSign::getIntervalDay(c.from, c.to), c.days) << c.from << " " << c.to;
}

TEST_F(DesktopLibrary, LocalRankingKeepsTheBestScoreAndTheRecordsReadBack) {
  const std::string mode = "levels";
  EXPECT_FALSE(GameRank::getRankInfo(mode, "all").has_value());
  GameRank::setDefaultUserInfo(mode, UserInfo{"", "Ann", 2, "file:///ann.png", "", ""});
  std::optional<int> high, low, info;
  GameRank::submitRankScore(mode, "250", [&](int r) { high = r; });
  EXPECT_EQ(Await(high), TUVOGAME_OK);
  // A lower score is still answered with OK; it just does not replace the 250 that both lists are
  // checked for below.
  GameRank::submitRankScore(mode, "120", [&](int r) { low = r; });
  EXPECT_EQ(Await(low), TUVOGAME_OK);

  for (const char* rankMode : {"all", "week"}) {
    auto list = GameRank::getRankInfo(mode, rankMode);
    ASSERT_TRUE(list.has_value()) << rankMode;
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].rankId, 1);
    EXPECT_EQ((*list)[0].userName, "Ann");
    EXPECT_EQ((*list)[0].sex, 2);
    EXPECT_EQ((*list)[0].score, "250");
    EXPECT_EQ((*list)[0].userId, TuvoGames::getDeviceUserId());
    EXPECT_EQ(GameRank::getSelfRankId(mode, rankMode), 1);
    EXPECT_EQ(GameRank::getSelfRankScore(mode, rankMode), "250");
  }
  GameRank::setDefaultUserInfo(mode, UserInfo{"", "Bob", 1, "", "", ""});  // a default does not overwrite
  // Submitted details do replace the stored ones, unlike a default, and leave the best score of
  // 250 alone.
  GameRank::submitUserInfo(mode, UserInfo{"", "Annie", 2, "file:///annie.png", "", ""}, [&](int r) { info = r; });
  EXPECT_EQ(Await(info), TUVOGAME_OK);
  UserInfo self = GameRank::getSelfInfo(mode);
  EXPECT_EQ(self.userName, "Annie");
  EXPECT_EQ(self.headImgUrl, "file:///annie.png");
  EXPECT_EQ(self.score_all, "250");
  std::optional<int> bad;
  // Scores travel as text, so one that is not a number has to be refused through the callback.
  GameRank::submitRankScore(mode, "lots", [&](int r) { bad = r; });
  EXPECT_EQ(Await(bad), TUVOGAME_ERR_FAILED);
}

TEST_F(DesktopLibrary, GoodsStartAtTheirDefaultAndCannotBeOverspent) {
  // With nothing stored, the last argument is the answer. Once a default of 10 is set, the 5
  // passed here no longer matters, and adding 3 gives 13.
  EXPECT_EQ(GameRank::getSelfGoods("m", 7, 5), 5);
  GameRank::setDefaultGoodsNum("m", 7, 10);
  EXPECT_EQ(GameRank::getSelfGoods("m", 7, 5), 10);
  GameRank::addSelfGoods("m", 7, 3, 5);
  EXPECT_EQ(GameRank::getSelfGoods("m", 7, 5), 13);
  // Asking for 20 of 13 is refused as a whole: nothing is taken, not even the 13 that are there.
  EXPECT_FALSE(GameRank::useSelfGoods("m", 7, 20, 5));
  EXPECT_EQ(GameRank::getSelfGoods("m", 7, 5), 13);
  // Spending exactly what is left is allowed. The 0 that remains is a stored amount, so the next
  // read gives 0 and not the fallback of 5.
  EXPECT_TRUE(GameRank::useSelfGoods("m", 7, 13, 5));
  EXPECT_EQ(GameRank::getSelfGoods("m", 7, 5), 0);
  GameRank::setSelfGoods("m", 8, 2);
  EXPECT_EQ(GameRank::getSelfGoods("m", 8, 0), 2);
}

TEST_F(DesktopLibrary, AdsAndToastsGoToTheRegisteredHostAndAnswersComeOnTheMainThread) {
  std::vector<std::string> answers;
  // Without a host, the result callback alone is expected; an ad that never opened has no close to
  // report.
  TuvoAds::openAd("mrvb_video", [&](bool ok, int ecpm) { answers.push_back("result " + std::to_string(ok) + " " + std::to_string(ecpm)); },
                  [&](bool reward) { answers.push_back("closed " + std::to_string(reward)); });
  EXPECT_TRUE(h.FramesUntil([&] { return !answers.empty(); }));
  EXPECT_EQ(answers, (std::vector<std::string>{"result 0 0"}));  // no host: not filled

  DesktopHostHooks hooks;
  // Only these two hooks are filled in; the missing vibration hook is what hasVibrator is checked
  // against further down.
  hooks.showToast = [](const std::string& text) { g_host.toasts.push_back(text); };
  hooks.openAd = [](const std::string& position, int ticket) { g_host.ads.emplace_back(position, ticket); };
  ASSERT_TRUE(DesktopHost::Register(hooks));
  TuvoGames::showToast("你好");
  EXPECT_EQ(g_host.toasts, (std::vector<std::string>{"你好"}));

  answers.clear();
  std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::thread::id> ranOn;
  TuvoAds::openAd("mrvb_video", [&](bool ok, int ecpm) {
    answers.push_back("result " + std::to_string(ok) + " " + std::to_string(ecpm));
    ranOn.push_back(std::this_thread::get_id());
  }, [&](bool reward) {
    answers.push_back("closed " + std::to_string(reward));
    ranOn.push_back(std::this_thread::get_id());
  });
  ASSERT_EQ(g_host.ads.size(), 1u);
  EXPECT_EQ(g_host.ads[0].first, "mrvb_video");
  int ticket = g_host.ads[0].second;
  // Answers from a foreign thread, as a host may. The join means all three calls have returned
  // before the check that no callback has run yet, so the answers must be waiting for a frame on
  // the main thread.
  std::thread([&] {
    DesktopHost::AdResult(ticket, true, 55);
    DesktopHost::AdClosed(ticket, true);
    DesktopHost::AdClosed(ticket, true);  // a second close of the same ad is dropped
  }).join();
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(h.FramesUntil([&] { return answers.size() >= 2; }));
  // Two frames more than needed give a wrongly queued second close the chance to show up before
  // the exact comparison.
  h.Frames(2);
  EXPECT_EQ(answers, (std::vector<std::string>{"result 1 55", "closed 1"}));
  for (auto id : ranOn) EXPECT_EQ(id, mainThread);

  // Focus changes reach the lasting listeners; the host offers no vibration, so there is none.
  int foreground = 0, paused = 0;
  TuvoGames::setOnBecameForegroundListener([&] { ++foreground; });
  TuvoGames::onPauseMusic([&] { ++paused; });
  // Losing focus should pause the music and regaining it should call the foreground listener, so
  // one round trip leaves each counter at 1.
  DesktopHost::FocusChanged(false);
  DesktopHost::FocusChanged(true);
  EXPECT_EQ(foreground, 1);
  EXPECT_EQ(paused, 1);
  EXPECT_FALSE(TuvoGames::hasVibrator());
  DesktopHost::Unregister();
  TuvoGames::showToast("after");
  EXPECT_EQ(g_host.toasts.size(), 1u);
}

TEST_F(DesktopLibrary, SharingLoginAndMarketAnswerNotOnThisPlatform) {
  std::optional<ShareResponse> share;
  TuvoShare::quickShare([&](ShareResponse r) { share = r; });
  ASSERT_TRUE(h.FramesUntil([&] { return share.has_value(); }));
  EXPECT_EQ(share->shareResult, ShareResult::Fail);
  EXPECT_NE(share->reason.find("not on this platform"), std::string::npos);
  std::optional<std::string> failure;
  TuvoAccount::login("wx", [](LoginInfo) {}, [&](const std::string& reason) { failure = reason; });
  ASSERT_TRUE(h.FramesUntil([&] { return failure.has_value(); }));
  EXPECT_NE(failure->find("not on this platform"), std::string::npos);
  EXPECT_FALSE(TuvoGames::jumpMarket([] {}));
  EXPECT_FALSE(TuvoShare::isSupportShare());
}

TEST_F(DesktopLibrary, DeviceInformationComesFromTheSystemAndIsStable) {
  std::string user = TuvoGames::getDeviceUserId();
  EXPECT_EQ(user.size(), 16u);
  EXPECT_EQ(user.find_first_not_of("0123456789abcdef"), std::string::npos);
  // Asked twice, because the id has to stay the same between calls and not be made afresh for
  // each.
  EXPECT_EQ(TuvoGames::getDeviceUserId(), user);
  EXPECT_NE(TuvoGames::getDeviceId(), user);
  EXPECT_FALSE(TuvoGames::getOSVersion().empty());
  EXPECT_FALSE(TuvoGames::getModel().empty());
  EXPECT_EQ(TuvoGames::getAppName(), "test_platform_native");
}

// The library's finished reports end in .report, while the crash handler's raw ones in the same
// folder end in .native. The order is whatever the directory gives, so callers that need an order
// must sort. The folder must exist, or the iteration throws.
std::vector<fs::path> Reports(const fs::path& folder) { return crashtest::FilesIn(folder, ".report"); }

// A file that cannot be opened gives an empty string, which then fails the caller's text checks.
std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(DesktopLibrary, AnErrorLineBecomesAQueuedReportFileWrittenWhole) {
  // One log line holds all three fields: the type loses its System. prefix, the message ends
  // before " at ", and the rest becomes the trace. No frames are run before the file is looked
  // for, so it must be written during this call.
  engine::Log::Error("Unhandled Exception: System.NullReferenceException: Object reference not set at Game.Foo.Bar ()");
  auto reports = Reports(Queue());
  ASSERT_EQ(reports.size(), 1u);
  std::string text = Read(reports[0]);
  EXPECT_NE(text.find("type: NullReferenceException\n"), std::string::npos) << text;
  EXPECT_NE(text.find("message: Object reference not set\n"), std::string::npos) << text;
  EXPECT_NE(text.find("trace:\nGame.Foo.Bar ()\n"), std::string::npos) << text;
  EXPECT_TRUE(crashtest::FilesIn(Queue(), ".tmp").empty());
}

TEST_F(DesktopLibrary, TheQueueIsCappedInCountBytesAndAgeOldestFirst) {
  auto limits = Native<decltype(tuvogame_desktop_setCrashQueueLimits)>("tuvogame_desktop_setCrashQueueLimits");
  auto trim = Native<decltype(tuvogame_desktop_trimCrashQueue)>("tuvogame_desktop_trimCrashQueue");
  for (int i = 0; i < 35; ++i) TuvoCrash::reportException("Count", "report " + std::to_string(i), "T ()");
  auto reports = Reports(Queue());
  ASSERT_EQ(reports.size(), 30u);
  // Sorting by path puts the oldest report first, which the next two checks rely on: of 0 to 34,
  // the cap of 30 leaves 5 to 34.
  std::sort(reports.begin(), reports.end());
  EXPECT_NE(Read(reports.front()).find("message: report 5\n"), std::string::npos);  // 0..4 went first
  EXPECT_NE(Read(reports.back()).find("message: report 34\n"), std::string::npos);

  // Age: a report older than five days goes.
  fs::last_write_time(reports.front(), fs::file_time_type::clock::now() - std::chrono::hours(24 * 5 + 1));
  // The front report was set back 121 hours, one more than the 120 allowed. The count of 30 is
  // within its cap, so age alone removes it.
  trim();
  EXPECT_EQ(Reports(Queue()).size(), 29u);
  EXPECT_FALSE(fs::exists(reports.front()));

  // Bytes: with a cap of 8 KB only the newest reports that fit stay.
  limits(0, 8 * 1024, 0);
  TuvoCrash::reportException("Big", std::string(3000, 'x'), "T ()");
  TuvoCrash::reportException("Big", std::string(3000, 'y'), "T ()");
  uintmax_t total = 0;
  for (const auto& path : Reports(Queue())) total += fs::file_size(path);
  EXPECT_LE(total, 8u * 1024);
  EXPECT_GE(Reports(Queue()).size(), 2u);
  // Puts the usual limits back, since the fixture does not reset them and the library stays loaded
  // for the tests that follow.
  limits(30, 20LL * 1024 * 1024, 5 * 24 * 3600);
}

TEST_F(DesktopLibrary, ACrashBecomesASymbolisedReportAtTheNextStartAndInTheListing) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer build leaves faults to the sanitizer";
#endif
  // The next start hands an earlier crash to the library, symbolised.
  crashtest::ChildResult child = crashtest::RunChild("null-write", Queue());
  ASSERT_TRUE(child.finished);
  ASSERT_TRUE(WIFSIGNALED(child.status));
  ASSERT_EQ(crashtest::FilesIn(Queue(), ".native").size(), 1u);
  // Stands in for a new start within the same process: SetUp's start came before the crash and
  // could not have seen the raw report.
  TuvoCrash::ResetForTests();
  TuvoCrash::init();
  EXPECT_TRUE(crashtest::FilesIn(Queue(), ".native").empty());
  auto reports = Reports(Queue());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(Read(reports[0]).find("CrashByNullWrite() (at "), std::string::npos) << Read(reports[0]);

  // A crash after that start is listed, with the first, by quillo --crash-reports.
  child = crashtest::RunChild("throw", Queue());
  ASSERT_TRUE(child.finished);
  // Runs the real program as a separate process on the same data folder. Its stderr is dropped, so
  // only the listing itself is read from the pipe.
  std::string command = std::string(QUILLO_EXECUTABLE) + " --crash-reports --data-dir " + h.DataDir().string() + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char chunk[4096];
  while (size_t n = fread(chunk, 1, sizeof(chunk), pipe)) out.append(chunk, n);
  // pclose returns the wait status, so 0 means that the command exited normally with code 0.
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_NE(out.find("2 crash report(s)"), std::string::npos) << out;
  EXPECT_NE(out.find("type: SIGSEGV"), std::string::npos) << out;
  // The uncaught exception's type takes the place of the signal name, although the process dies of
  // SIGABRT.
  EXPECT_NE(out.find("type: std::runtime_error\nmessage: level data broken"), std::string::npos) << out;
  EXPECT_NE(out.find("CrashByThrow() (at "), std::string::npos) << out;
  EXPECT_NE(out.find("crash_child.cpp:"), std::string::npos) << out;
  EXPECT_TRUE(crashtest::FilesIn(Queue(), ".native").empty());  // handed to the library
  EXPECT_EQ(CrashReports::List().size(), 2u);
}

}  // namespace
