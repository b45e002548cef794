#pragma once
// The persistent key-value settings store: integers, floats and texts by key in one SQLite
// file. Every write is a single-row upsert in its own transaction on a write-ahead log with
// synchronous=FULL, so it is on disk when the call returns and survives a crash; Save has
// nothing left to do.
//
// Each key remembers the type it was written as. A read of another type gives the caller's
// default (0, 0.0 or "" unless one is passed): GetInt of a float key does not convert, the
// same way the stored value of one type never silently turns into another. Writing a key
// with another type replaces it.
//
// A file that cannot be opened or is not a sound database is logged with its path, renamed
// to <path>.corrupt-<unix-time> (never deleted) and replaced by a fresh store, so the game
// still starts. Until Open succeeds reads give defaults and writes log an error.
//
// All operations lock one mutex: native SDK threads may read while the game writes.
#include <memory>
#include <mutex>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsStore {
 public:
  SettingsStore();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The store the game uses; opened by the application at start-up.
  static SettingsStore& Get();

  // Opens (creating it and its folder when missing) the store at path; closes any open one.
  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const;
  // The path given to the last successful Open; empty when closed.
  std::string Path() const;

  int GetInt(const std::string& key, int defaultValue = 0) const;
  void SetInt(const std::string& key, int value);
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  void SetFloat(const std::string& key, float value);
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetString(const std::string& key, const std::string& value);

  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes are durable when they return; kept for callers that save explicitly.
  void Save();

 private:
  struct Statements;
  enum class ValueType : int { Int = 0, Float = 1, String = 2 };

  bool OpenDatabase(const std::string& path, std::string& error);
  void CloseLocked();
  sqlite3_stmt* FindValue(const std::string& key, ValueType type) const;
  bool RunWrite(sqlite3_stmt* statement, const char* what, const std::string& key);
  sqlite3_stmt* BeginUpsert(const std::string& key, ValueType type);

  mutable std::mutex mutex_;               // guards everything below
  sqlite3* db_ = nullptr;                  // the open database, or null
  std::unique_ptr<Statements> statements_; // prepared once per Open
  std::string path_;                       // path of the open database
};

}  // namespace engine
