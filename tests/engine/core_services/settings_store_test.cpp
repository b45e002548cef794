/*
 * Exercises the SQLite-backed settings store: typed values, survival across reopen and sudden
 * exit, and what happens when the file is damaged, locked, read-only or on a full disk. Each
 * fixture test works on a database in its own folder while a log subscription collects error
 * messages, so a test can also check that a problem was reported once or not at all. A recurring
 * pattern is to write, close, reopen the same path and read again, which proves that values came
 * from the file and not from memory. When Open returns false the store still takes values in
 * memory, and Save writes them once the obstacle is gone.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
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
    // The test name is part of the folder name, so tests of one process do not share a database
    // either.
    dir_ = fs::temp_directory_path() / ("quillo-settings-" + std::to_string(getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    path_ = (dir_ / "prefs.db").string();
    // The callback holds a pointer to this fixture, so TearDown must unsubscribe it before the
    // object goes away.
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
  // Spelled as a subtraction because 2147483648 does not fit in an int, so its negation would not
  // be an int literal.
  s.SetInt("Negative", -2147483647 - 1);
  s.SetFloat("Volume", 0.1f);
  s.SetFloat("Tiny", -3.5e-7f);
  // A text made of digits, which must come back as text and not as a number.
  s.SetString("SkinLockState", "100000000");
  s.SetString("Name", "纸飞机 \"quoted\"");
  s.SetString("Empty", "");
  // Written first as an int and then as a text under the same key; the second write must replace
  // the type as well as the value.
  s.SetInt("Rewritten", 1);
  s.SetString("Rewritten", "now a text");
}

void ExpectEveryType(const SettingsStore& s) {
  EXPECT_EQ(s.GetInt("MyMoney"), 9999);
  EXPECT_EQ(s.GetInt("Negative"), -2147483647 - 1);
  // Floats are compared exactly, so storage that rounds them would fail here.
  EXPECT_EQ(s.GetFloat("Volume"), 0.1f);
  EXPECT_EQ(s.GetFloat("Tiny"), -3.5e-7f);
  EXPECT_EQ(s.GetString("SkinLockState"), "100000000");
  EXPECT_EQ(s.GetString("Name"), "纸飞机 \"quoted\"");
  EXPECT_TRUE(s.HasKey("Empty"));
  // The default "x" must not appear: a stored empty text is different from an absent key.
  EXPECT_EQ(s.GetString("Empty", "x"), "");
  EXPECT_EQ(s.GetString("Rewritten"), "now a text");
  EXPECT_EQ(s.GetInt("Rewritten", -1), -1);
}

TEST_F(SettingsStoreTest, EveryTypeSurvivesCloseAndReopen) {
  {
    SettingsStore s;
    ASSERT_TRUE(s.Open(path_));
    WriteEveryType(s);
    // Checked once before closing and again after the reopen, which tells a failed write from a
    // failed load.
    ExpectEveryType(s);
  }
  SettingsStore s;
  ASSERT_TRUE(s.Open(path_));
  ExpectEveryType(s);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(SettingsStoreTest, WriteIsOnDiskWhenItReturnsEvenIfTheProcessDiesRightAfter) {
  // The child opens its own store after the fork, so no SQLite connection is carried across it,
  // which SQLite forbids.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SettingsStore s;
    // The child reports failure through its exit code. A failed ASSERT would merely return, and
    // the child would go on running the test program as a second copy.
    if (!s.Open(path_)) _exit(2);
    WriteEveryType(s);
    // Deleting and then writing the same key checks that the operations reach the disk in order:
    // 42 must win over both the delete and the earlier 9999.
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
  // Speed holds 3.0, yet reading it as an int gives the default 0 and not 3.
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
    // Deleting a key that does not exist must not log an error, which the last check of this test
    // confirms.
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

// A store on which Open was not called drops writes with an error naming the key. That differs
// from a store whose Open failed, which keeps them in memory.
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
  // The table has the expected name but different columns, so the file opens as valid SQLite and
  // the mismatch shows only when the table is used or examined.
  sqlite3_exec(db, "CREATE TABLE settings(id INTEGER PRIMARY KEY, blob BLOB)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

TEST_F(SettingsStoreTest, UnusableFileIsMovedAsideAndAFreshStoreWorks) {
  std::string garbage;
  for (int i = 0; i < 1000; ++i) garbage += "not a database, garbage bytes " + std::to_string(i * 7919);
  // The length 16 takes in the terminating zero byte, which completes the signature SQLite looks
  // for at the start of a file. The bytes after it are not a valid header, so the damage lies past
  // the signature.
  const std::string header = std::string("SQLite format 3", 16) + std::string(4096, '\xAB');
  struct Case {
    const char* what;
    std::string bytes;  // empty: a foreign SQLite database
  };
  const Case cases[] = {{"garbage", garbage}, {"damaged header", header}, {"foreign table", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Copies left by the previous case would break the count of one below. MovedAside returns a
    // finished list, so nothing is removed while the folder is being iterated.
    for (const auto& p : MovedAside()) fs::remove(p);
    fs::remove(path_);
    errors_.clear();
    if (c.bytes.empty()) {
      WriteForeignDatabase(path_);
    } else {
      std::ofstream(path_, std::ios::binary) << c.bytes;
    }
    // Taken before Open, which puts a new database at the same path.
    const auto originalSize = fs::file_size(path_);

    SettingsStore s;
    ASSERT_TRUE(s.Open(path_));
    EXPECT_TRUE(ErrorMentions(path_));
    const auto moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(fs::file_size(moved[0]), originalSize);
    // For the foreign database there are no expected bytes to compare, so its size is the evidence
    // that it was kept.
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

TEST_F(SettingsStoreTest, UnopenablePathRunsFromMemoryWithOneErrorAndANotice) {
  // A folder that is a regular file cannot be created, even by root.
  std::ofstream(dir_ / "blocker") << "x";
  const std::string path = (dir_ / "blocker" / "prefs.db").string();
  SettingsStore s;
  std::vector<std::string> notices;
  // Set before Open, because the notice is raised while Open runs.
  s.SetNoticeListener([&](const std::string& n) { notices.push_back(n); });
  EXPECT_FALSE(s.Open(path));
  EXPECT_FALSE(s.IsOpen());
  EXPECT_FALSE(s.IsDurable());
  EXPECT_TRUE(ErrorMentions(path));
  EXPECT_EQ(s.GetInt("CurLevel", 9), 9);
  s.SetInt("CurLevel", 3);
  s.SetInt("MyMoney", 20);
  EXPECT_EQ(s.GetInt("CurLevel"), 3);  // the game plays on with what it wrote
  // The failed Open logged the single error; the two writes after it must add none, or a long
  // session would flood the log.
  EXPECT_EQ(errors_.size(), 1u);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_FALSE(notices[0].empty());
  EXPECT_EQ(s.Notice(), notices[0]);

  // A directory where the file should be is reported, and left alone.
  fs::create_directories(dir_ / "folder.db");
  EXPECT_FALSE(s.Open((dir_ / "folder.db").string()));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder.db"));
}

TEST_F(SettingsStoreTest, FileIsWrittenWithAWriteAheadLogAndFullSync) {
  SettingsStore s;
  ASSERT_TRUE(s.Open(path_));
  const SettingsStore::Durability d = s.CurrentDurability();
  EXPECT_EQ(d.journalMode, "wal");
  EXPECT_EQ(d.synchronous, 2);  // FULL: every commit is synced before the write returns
}

// SQLite accepts a file of zero bytes as a new database. The store therefore opens it, but warns
// with the path, and has nothing to move aside.
TEST_F(SettingsStoreTest, EmptyFileIsNamedAndBecomesAFreshStore) {
  std::ofstream(path_, std::ios::binary).close();
  std::vector<std::string> warnings;
  // The fixture collects errors only, so warnings need a subscription of their own.
  const int id = engine::Log::Subscribe([&](const std::string& m, const std::string&, engine::LogLevel level) {
    if (level == engine::LogLevel::Warning) warnings.push_back(m);
  });
  SettingsStore s;
  EXPECT_TRUE(s.Open(path_));
  // Unsubscribed before the first ASSERT after Open, since a failed ASSERT returns at once and
  // would leave a callback that refers to a destroyed vector.
  engine::Log::Unsubscribe(id);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(path_), std::string::npos);
  EXPECT_NE(warnings[0].find("empty"), std::string::npos);
  s.SetInt("CurLevel", 2);
  EXPECT_EQ(s.GetInt("CurLevel"), 2);
  EXPECT_TRUE(MovedAside().empty());
}

// Keeps another connection's exclusive lock on the file while it lives.
class ForeignLock {
 public:
  explicit ForeignLock(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    // In WAL mode an exclusive transaction alone still lets other connections read. Exclusive
    // locking mode shuts them out as well; the first transaction takes the lock, which survives
    // its COMMIT, and the second stays open until Release.
    sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT; BEGIN EXCLUSIVE;", nullptr, nullptr,
                 nullptr);
  }
  ~ForeignLock() { Release(); }
  void Release() {
    if (!db_) return;
    sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    // Makes a second call harmless, as when the destructor follows an explicit Release.
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(SettingsStoreTest, LockedFileIsKeptReadAndWrittenOnceTheLockIsGone) {
  {
    SettingsStore s;
    ASSERT_TRUE(s.Open(path_));
    s.SetInt("CurLevel", 57);
    s.SetInt("MyMoney", 900);
  }
  // Taken after the first store has closed and before the lock, so it is the settled content of
  // the file.
  const std::string before = FileBytes(path_);
  ForeignLock lock(path_);
  SettingsStore s;
  // False here means the store cannot write to the file; the old values are still read below.
  EXPECT_FALSE(s.Open(path_));
  EXPECT_TRUE(MovedAside().empty());
  EXPECT_EQ(FileBytes(path_), before);
  EXPECT_EQ(s.GetInt("CurLevel"), 57);  // read past the lock
  EXPECT_FALSE(s.Notice().empty());
  s.SetInt("MyMoney", 950);
  s.SetInt("MyBest", 58);
  EXPECT_EQ(s.GetInt("MyMoney"), 950);
  EXPECT_EQ(errors_.size(), 1u);

  lock.Release();
  // Save tries the file again. It must write the changes held in memory, MyMoney 950 and MyBest
  // 58, without losing CurLevel, which was not touched.
  s.Save();
  EXPECT_TRUE(s.IsDurable());
  EXPECT_TRUE(s.Notice().empty());
  s.Close();
  ASSERT_TRUE(s.Open(path_));
  EXPECT_EQ(s.GetInt("CurLevel"), 57);
  EXPECT_EQ(s.GetInt("MyMoney"), 950);
  EXPECT_EQ(s.GetInt("MyBest"), 58);
}

// A small tmpfs of its own, so the test can fill it or make it read-only. Needs the right to
// mount (root in the test machine); without it the tests that need one are skipped.
class SmallDisk {
 public:
  SmallDisk(const fs::path& dir, const char* size) : dir_(dir) {
    fs::create_directories(dir_);
    // Kept as a member because the remount in MakeReadOnly passes the same size again.
    options_ = std::string("size=") + size;
    mounted_ = mount("tmpfs", dir_.c_str(), "tmpfs", 0, options_.c_str()) == 0;
  }
  ~SmallDisk() {
    // A detached unmount works even while a file on the disk is still open. It has to happen
    // before TearDown deletes the folder that holds the mount point.
    if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }
  bool MakeReadOnly() { return mount(nullptr, dir_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, options_.c_str()) == 0; }
  // Writes a filler file until the disk has no room left.
  void Fill() {
    std::FILE* f = std::fopen((dir_ / "filler").c_str(), "wb");
    const std::string chunk(4096, 'x');
    // Flushing after each chunk makes a full disk show up at once instead of staying hidden in the
    // stdio buffer.
    while (f && std::fwrite(chunk.data(), 1, chunk.size(), f) == chunk.size() && std::fflush(f) == 0) {
    }
    if (f) std::fclose(f);
  }
  void Free() { fs::remove(dir_ / "filler"); }

 private:
  fs::path dir_;
  std::string options_;
  bool mounted_ = false;
};

TEST_F(SettingsStoreTest, ReadOnlyFileIsKeptAndItsValuesStillRead) {
  SmallDisk disk(dir_ / "disk", "1m");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  const std::string path = (dir_ / "disk" / "prefs.db").string();
  {
    SettingsStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetInt("CurLevel", 12);
  }
  const std::string before = FileBytes(path);
  // The first store is closed by now; Linux refuses a read-only remount while a file on it is open
  // for writing.
  ASSERT_TRUE(disk.MakeReadOnly());
  SettingsStore s;
  EXPECT_FALSE(s.Open(path));
  EXPECT_EQ(s.GetInt("CurLevel"), 12);
  s.SetInt("CurLevel", 13);
  EXPECT_EQ(s.GetInt("CurLevel"), 13);
  EXPECT_NE(s.Notice().find("read-only"), std::string::npos);
  EXPECT_EQ(errors_.size(), 1u);
  s.Close();
  // The 13 written above lived in memory only, and closing must not have altered the file.
  EXPECT_EQ(FileBytes(path), before);
}

TEST_F(SettingsStoreTest, FullDiskDuringPlayKeepsValuesTellsThePlayerAndWritesThemLater) {
  SmallDisk disk(dir_ / "disk", "512k");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  const std::string path = (dir_ / "disk" / "prefs.db").string();
  SettingsStore s;
  std::vector<std::string> notices;
  s.SetNoticeListener([&](const std::string& n) { notices.push_back(n); });
  ASSERT_TRUE(s.Open(path));
  s.SetInt("MyMoney", 100);
  disk.Fill();
  const std::string big(64 * 1024, 'b');  // more than the WAL has room for
  for (int i = 0; i < 5; ++i) {
    s.SetString("Big" + std::to_string(i), big);
    s.SetInt("MyMoney", 200 + i);
  }
  // The loop ends with i = 4, so the last value written is 204, although the disk had no room for
  // it.
  EXPECT_EQ(s.GetInt("MyMoney"), 204);
  EXPECT_EQ(s.GetString("Big4"), big);
  EXPECT_FALSE(s.IsDurable());
  // Ten writes meet the full disk, yet they yield one error and one notice.
  EXPECT_EQ(errors_.size(), 1u);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_NE(notices[0].find("disk is full"), std::string::npos);

  disk.Free();
  // After room is made, Save writes the pending values and sends a second notice that withdraws
  // the first.
  s.Save();
  EXPECT_TRUE(s.IsDurable());
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1], "");
  s.Close();
  EXPECT_TRUE(MovedAside().empty());
  ASSERT_TRUE(s.Open(path));
  EXPECT_EQ(s.GetInt("MyMoney"), 204);
  EXPECT_EQ(s.GetString("Big4"), big);
}

TEST_F(SettingsStoreTest, StartOnAFullDiskKeepsTheGoodFileAndLeavesNoEmptyOne) {
  SmallDisk disk(dir_ / "disk", "512k");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  const std::string good = (dir_ / "disk" / "prefs.db").string();
  const std::string fresh = (dir_ / "disk" / "new.db").string();
  {
    SettingsStore s;
    ASSERT_TRUE(s.Open(good));
    s.SetInt("CurLevel", 30);
  }
  disk.Fill();
  SettingsStore s;
  // The result is not checked, since the requirement is just that the saved level can be read,
  // whether or not the store counts as open.
  s.Open(good);
  EXPECT_EQ(s.GetInt("CurLevel"), 30);
  s.SetString("Big", std::string(64 * 1024, 'b'));
  s.Close();
  bool movedAside = false;
  for (const auto& entry : fs::directory_iterator(dir_ / "disk"))
    movedAside = movedAside || entry.path().filename().string().find(".corrupt-") != std::string::npos;
  EXPECT_FALSE(movedAside);

  EXPECT_FALSE(s.Open(fresh));
  s.Close();
  // Passes if the file is missing or has content. An empty leftover would look like a settings
  // file at the next start.
  EXPECT_FALSE(fs::exists(fresh) && fs::file_size(fresh) == 0);
  disk.Free();
  ASSERT_TRUE(s.Open(good));
  EXPECT_EQ(s.GetInt("CurLevel"), 30);
}

TEST_F(SettingsStoreTest, ThreadsReadingAndWritingTogetherLoseNothing) {
  SettingsStore s;
  ASSERT_TRUE(s.Open(path_));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Each thread writes 40 keys of its own, 160 in total, while also reading two keys that
    // threads 0 and 1 write. A clash between reader and writer would show as a lost value or a
    // logged error.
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
