#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;

// A temporary folder and the log lines written while the test runs.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("quillo-settings-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "prefs.db").string();
    logId_ = engine::Log::Subscribe([this](const std::string& m, const std::string&, engine::LogLevel level) {
      if (level == engine::LogLevel::Error) errors_.push_back(m);
    });
  }
  void TearDown() override {
    engine::Log::Unsubscribe(logId_);
    fs::remove_all(dir_);
  }
  bool ErrorMentions(const std::string& text) const {
    for (const auto& e : errors_)
      if (e.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename().string().starts_with("prefs.db.corrupt-")) out.push_back(entry.path());
    return out;
  }

  fs::path dir_;
  std::string path_;
  std::vector<std::string> errors_;
  int logId_ = 0;
};

void WriteEveryType(SettingsStore& s) {
  s.SetInt("MyMoney", 9999);
  s.SetInt("Negative", -2147483647 - 1);
  s.SetFloat("Volume", 0.1f);
  s.SetFloat("Tiny", -3.5e-7f);
  s.SetString("SkinLockState", "100000000");
  s.SetString("Name", "纸飞机 \"quoted\"");
  s.SetString("Empty", "");
  s.SetInt("Rewritten", 1);
  s.SetString("Rewritten", "now a text");
}

void ExpectEveryType(const SettingsStore& s) {
  EXPECT_EQ(s.GetInt("MyMoney"), 9999);
  EXPECT_EQ(s.GetInt("Negative"), -2147483647 - 1);
  EXPECT_EQ(s.GetFloat("Volume"), 0.1f);
  EXPECT_EQ(s.GetFloat("Tiny"), -3.5e-7f);
  EXPECT_EQ(s.GetString("SkinLockState"), "100000000");
  EXPECT_EQ(s.GetString("Name"), "纸飞机 \"quoted\"");
  EXPECT_TRUE(s.HasKey("Empty"));
  EXPECT_EQ(s.GetString("Empty", "x"), "");
  EXPECT_EQ(s.GetString("Rewritten"), "now a text");
  EXPECT_EQ(s.GetInt("Rewritten", -1), -1);
}

TEST_F(SettingsStoreTest, EveryTypeSurvivesCloseAndReopen) {
  {
    SettingsStore s;
    ASSERT_TRUE(s.Open(path_));
    WriteEveryType(s);
    ExpectEveryType(s);
  }
  SettingsStore s;
  ASSERT_TRUE(s.Open(path_));
  ExpectEveryType(s);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SettingsStoreTest, WriteIsOnDiskWhenItReturnsEvenIfTheProcessDiesRightAfter) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SettingsStore s;
    if (!s.Open(path_)) _exit(2);
    WriteEveryType(s);
    s.DeleteKey("MyMoney");
    s.SetInt("MyMoney", 42);
    _exit(0);  // no close, no destructors: as if the game were killed
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  SettingsStore s;
  ASSERT_TRUE(s.Open(path_));
  EXPECT_EQ(s.GetInt("MyMoney"), 42);
  EXPECT_EQ(s.GetString("SkinLockState"), "100000000");
  EXPECT_EQ(s.GetFloat("Volume"), 0.1f);
}

TEST_F(SettingsStoreTest, AbsentKeysAndOtherTypesReadAsDefaults) {
  SettingsStore s;
  ASSERT_TRUE(s.Open(path_));
  EXPECT_EQ(s.GetInt("MyBest"), 0);
  EXPECT_EQ(s.GetFloat("Volume"), 0.0f);
  EXPECT_EQ(s.GetString("UnrealUid"), "");
  EXPECT_EQ(s.GetInt("MyBest", 5), 5);
  EXPECT_FALSE(s.HasKey("MyBest"));

  // A key keeps the type it was written as; reading it as another type does not convert.
  s.SetFloat("Speed", 3.0f);
  s.SetString("Count", "12");
  s.SetInt("Level", 7);
  EXPECT_EQ(s.GetInt("Speed"), 0);
  EXPECT_EQ(s.GetInt("Count"), 0);
  EXPECT_EQ(s.GetFloat("Level"), 0.0f);
  EXPECT_EQ(s.GetString("Level"), "");
  EXPECT_EQ(s.GetFloat("Speed"), 3.0f);
}

TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAllLastAcrossReopen) {
  {
    SettingsStore s;
    ASSERT_TRUE(s.Open(path_));
    WriteEveryType(s);
    s.DeleteKey("MyMoney");
    s.DeleteKey("NeverWritten");
  }
  SettingsStore s;
  ASSERT_TRUE(s.Open(path_));
  EXPECT_FALSE(s.HasKey("MyMoney"));
  EXPECT_TRUE(s.HasKey("Volume"));
  s.DeleteAll();
  s.Close();
  ASSERT_TRUE(s.Open(path_));
  EXPECT_FALSE(s.HasKey("Volume"));
  EXPECT_FALSE(s.HasKey("Name"));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SettingsStoreTest, BeforeOpenReadsGiveDefaultsAndWritesAreReportedNotKept) {
  SettingsStore s;
  EXPECT_EQ(s.GetInt("MyMoney", 3), 3);
  EXPECT_FALSE(s.HasKey("MyMoney"));
  s.SetInt("MyMoney", 100);
  EXPECT_TRUE(ErrorMentions("MyMoney"));
  EXPECT_EQ(s.GetInt("MyMoney"), 0);
  ASSERT_TRUE(s.Open(path_));
  EXPECT_FALSE(s.HasKey("MyMoney"));
}

// Makes a real SQLite file whose settings table is not ours.
void WriteForeignDatabase(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE settings(id INTEGER PRIMARY KEY, blob BLOB)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

TEST_F(SettingsStoreTest, UnusableFileIsMovedAsideAndAFreshStoreWorks) {
  std::string garbage;
  for (int i = 0; i < 1000; ++i) garbage += "not a database, garbage bytes " + std::to_string(i * 7919);
  const std::string header = std::string("SQLite format 3", 16) + std::string(4096, '\xAB');
  struct Case {
    const char* what;
    std::string bytes;  // empty: a foreign SQLite database
  };
  const Case cases[] = {{"garbage", garbage}, {"damaged header", header}, {"foreign table", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& p : MovedAside()) fs::remove(p);
    fs::remove(path_);
    errors_.clear();
    if (c.bytes.empty()) {
      WriteForeignDatabase(path_);
    } else {
      std::ofstream(path_, std::ios::binary) << c.bytes;
    }
    const auto originalSize = fs::file_size(path_);

    SettingsStore s;
    ASSERT_TRUE(s.Open(path_));
    EXPECT_TRUE(ErrorMentions(path_));
    const auto moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(fs::file_size(moved[0]), originalSize);
    if (!c.bytes.empty()) {
      std::ifstream in(moved[0], std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes);
    }

    s.SetInt("CurLevel", 4);
    s.Close();
    ASSERT_TRUE(s.Open(path_));
    EXPECT_EQ(s.GetInt("CurLevel"), 4);
  }
}

TEST_F(SettingsStoreTest, UnwritablePathIsReportedAndTheStoreStaysClosed) {
  // A folder that is a regular file cannot be created, even by root.
  std::ofstream(dir_ / "blocker") << "x";
  const std::string path = (dir_ / "blocker" / "prefs.db").string();
  SettingsStore s;
  EXPECT_FALSE(s.Open(path));
  EXPECT_FALSE(s.IsOpen());
  EXPECT_TRUE(ErrorMentions(path));
  EXPECT_EQ(s.GetInt("CurLevel", 9), 9);
  errors_.clear();
  s.SetInt("CurLevel", 1);
  EXPECT_TRUE(ErrorMentions("CurLevel"));

  // A directory where the file should be is reported, and left alone.
  fs::create_directories(dir_ / "folder.db");
  EXPECT_FALSE(s.Open((dir_ / "folder.db").string()));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.db"));
}

TEST_F(SettingsStoreTest, ThreadsReadingAndWritingTogetherLoseNothing) {
  SettingsStore s;
  ASSERT_TRUE(s.Open(path_));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&s, t] {
      for (int i = 0; i < 40; ++i) {
        s.SetInt("t" + std::to_string(t) + "-" + std::to_string(i), i);
        (void)s.GetString("t0-0");
        (void)s.HasKey("t1-1");
      }
    });
  }
  for (auto& t : threads) t.join();
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 40; ++i) ASSERT_EQ(s.GetInt("t" + std::to_string(t) + "-" + std::to_string(i), -1), i);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SettingsStoreTest, ProcessWideStoreIsOneInstance) {
  EXPECT_EQ(&SettingsStore::Get(), &SettingsStore::Get());
}

}  // namespace
