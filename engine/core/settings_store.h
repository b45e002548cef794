#pragma once
// The persistent key-value settings store: integers, floats and texts by key in one SQLite
// file, read from memory. Open loads every key; reads never touch the file. Every write
// changes the memory copy and is then a single-row upsert in its own transaction on a
// write-ahead log with synchronous=FULL, so it is on disk when the call returns and
// survives a crash; the file stays the durable copy.
//
// Each key remembers the type it was written as. A read of another type gives the caller's
// default (0, 0.0 or "" unless one is passed): GetInt of a float key does not convert, the
// same way the stored value of one type never silently turns into another. Writing a key
// with another type replaces it.
//
// Faults:
//   - A file SQLite calls not a database or corrupt (or a database without our table) is
//     logged with its path, renamed to <path>.corrupt-<unix-time> (never deleted, never
//     overwritten) and replaced by a fresh store, so the game still starts.
//   - A file that is locked, read-only, on a full disk or failing with another I/O error is
//     kept as it is. Open retries briefly, then runs on from memory with the values it could
//     still read; a write that fails during play does the same. One error is logged, and the
//     notice (Notice(), the notice listener) tells the player that progress is not being
//     saved. Later writes (and Save, and Close) try again now and then; the file's values
//     are read first, so only the keys changed here are written over, and everything still
//     unsaved is written once the file takes writes again.
//   - An empty (0-byte) file, as a start on a full disk leaves behind, holds nothing: it is
//     named in a warning and made a fresh store; a fresh file that cannot be set up is
//     removed again instead of being left empty.
// Before any Open, reads give defaults and writes log an error and are not kept.
//
// All operations lock one mutex: native SDK threads may read while the game writes. The
// notice listener is called on the thread that wrote, without the lock held.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
 public:
  // How the open file is written, read back from the connection.
  struct Durability {
    std::string journalMode;  // "wal"
    int synchronous = -1;     // 0 off, 1 normal, 2 full, 3 extra; -1 without a file
  };
  // How long one attempt waits for another process's lock, and how many times Open tries.
  static constexpr int kBusyMilliseconds = 500;
  static constexpr int kOpenAttempts = 3;
  // Least time between two attempts to write what is unsaved while the file refuses.
  static constexpr int kRetryMilliseconds = 2000;

  SettingsStore();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The store the game uses; opened by the application at start-up.
  static SettingsStore& Get();

  // Opens (creating it and its folder when missing) the store at path; closes any open one.
  // False when the file could not be opened: the store then runs from memory (see Faults).
  bool Open(const std::string& path);
  // Writes what is still unsaved when it can, then closes.
  void Close();
  // A file is open for writing.
  bool IsOpen() const;
  // Every value is on disk (false while running from memory or before Open).
  bool IsDurable() const;
  // The path given to the last Open; empty when closed.
  std::string Path() const;
  Durability CurrentDurability() const;

  // What the player should be told while values are not being saved; empty when all is well.
  std::string Notice() const;
  // Called with the notice when saving stops working, and with "" once it works again.
  void SetNoticeListener(std::function<void(const std::string& notice)> listener);

  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  void SetFloat(const std::string& key, float value);
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes are durable when they return; while the file refuses writes, tries again now.
  void Save();

 private:
  struct Statements;
 public:
  struct Failure;  // why a file could not be used

 private:
  enum class ValueType : int { Int = 0, Float = 1, String = 2 };
  struct Value {
    ValueType type = ValueType::Int;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;
  };
  enum class Mode { Closed, Durable, Memory };
  static bool SameValue(const Value& a, const Value& b) {
    return a.type == b.type && a.integer == b.integer && a.real == b.real && a.text == b.text;
  }

  bool OpenFile(const std::string& path);
  bool OpenDatabase(const std::string& path, Failure& failure);
  bool TryOpenDatabase(const std::string& path, Failure& failure);
  bool LoadValues(sqlite3* db, Failure& failure);
  bool LoadReadOnly(const std::string& path);
  void CloseLocked();
  void CloseDatabase();
  const Value* Find(const std::string& key, ValueType type) const;
  void Store(const std::string& key, Value value);
  void Erase(const std::string& key);
  bool WriteKey(const std::string& key, std::string& error, int& code);
  bool WriteUnsaved(std::string& error, int& code);
  void AfterChange(const std::string& key, bool allKeys);
  void StartMemoryMode(const std::string& reason, int code);
  void TryAgain(bool force);
  void Notify(std::unique_lock<std::mutex>& lock);

  mutable std::mutex mutex_;                        // guards everything below
  Mode mode_ = Mode::Closed;
  sqlite3* db_ = nullptr;                           // the open database, or null
  std::unique_ptr<Statements> statements_;          // prepared once per Open
  std::string path_;                                // path of the last Open
  std::unordered_map<std::string, Value> values_;   // every key
  std::set<std::string> unsaved_;                   // keys whose change is not on disk
  bool unsavedClear_ = false;                       // a DeleteAll is not on disk
  int systemError_ = 0;                             // errno behind the last failure
  std::int64_t lastAttemptMs_ = 0;                  // steady clock of the last retry
  std::string notice_;                              // what the player is told
  std::function<void(const std::string&)> noticeListener_;
  bool noticeChanged_ = false;                      // the listener has not heard of notice_ yet
};

}  // namespace engine
