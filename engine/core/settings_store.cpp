#include "engine/core/settings_store.h"

#include <sqlite3.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

// One prepared statement per operation, prepared at Open: every write after that only binds.
struct SettingsStore::Statements {
  sqlite3_stmt* upsert = nullptr;     // insert or replace one key
  sqlite3_stmt* remove = nullptr;     // delete one key
  sqlite3_stmt* removeAll = nullptr;  // delete every key

  ~Statements() {
    for (sqlite3_stmt* s : {upsert, remove, removeAll}) sqlite3_finalize(s);
  }
};

// Why a file could not be used, and whether it is a file we must move aside.
struct SettingsStore::Failure {
  int code = SQLITE_OK;   // primary SQLite result code
  std::string message;
  bool notOurs = false;   // not a database, corrupt, or a database without our table
  int systemError = 0;    // errno of the failing system call, when there was one
};

namespace {

std::int64_t NowMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Clears bindings and resets a statement when a write is done with it.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

bool Fail(sqlite3* db, SettingsStore::Failure& failure) {
  failure.code = db ? (sqlite3_errcode(db) & 0xff) : SQLITE_NOMEM;
  failure.message = db ? sqlite3_errmsg(db) : "out of memory";
  failure.systemError = db ? sqlite3_system_errno(db) : 0;
  failure.notOurs = failure.code == SQLITE_NOTADB || failure.code == SQLITE_CORRUPT;
  return false;
}

// Runs a statement that yields at most one text row (a pragma) and returns that text.
bool QueryText(sqlite3* db, const char* sql, std::string& result, SettingsStore::Failure& failure) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return Fail(db, failure);
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    result = text ? reinterpret_cast<const char*>(text) : "";
  }
  const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
  if (!ok) Fail(db, failure);
  sqlite3_finalize(statement);
  return ok;
}

bool Exec(sqlite3* db, const char* sql, SettingsStore::Failure& failure) {
  if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  return Fail(db, failure);
}

// Prepares a statement on our table; a table of the same name with other columns is a
// database that is not ours.
bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt*& statement, SettingsStore::Failure& failure) {
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK) return true;
  Fail(db, failure);
  if (failure.code == SQLITE_ERROR) failure.notOurs = true;
  return false;
}

// What the player is told, by the kind of fault.
std::string CauseFor(int code, int systemError) {
  if (systemError == ENOSPC || systemError == EDQUOT) return "the disk is full";
  if (systemError == EROFS || systemError == EACCES) return "the save file is read-only";
  switch (code) {
    case SQLITE_FULL: return "the disk is full";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "the save file is in use by another program";
    case SQLITE_READONLY:
    case SQLITE_PERM: return "the save file is read-only";
    default: return "the save file cannot be written";
  }
}

// Renames the unusable file (and the journal files beside it) to <path>.corrupt-<unix-time>,
// a name nothing has yet; returns the new name, or empty when it could not be moved.
std::string MoveAside(const std::string& path) {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
  std::string target = path + ".corrupt-" + std::to_string(now);
  std::error_code ec;
  for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
    target = path + ".corrupt-" + std::to_string(now) + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) return {};
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::error_code ignored;
    if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
  }
  return target;
}

// A file: URI for the path, for opening it read-only with URI parameters.
std::string FileUri(const std::string& path) {
  std::string uri = "file:";
  const std::string absolute = fs::absolute(path).string();
  for (char c : absolute) {
    if (c == '?' || c == '#' || c == '%') {
      static const char* hex = "0123456789ABCDEF";
      uri += '%';
      uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xF];
      uri += hex[static_cast<unsigned char>(c) & 0xF];
    } else {
      uri += c;
    }
  }
  return uri;
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() {
  // Closes without telling the listener, which may be gone before the store.
  std::lock_guard lock(mutex_);
  CloseLocked();
}

SettingsStore& SettingsStore::Get() {
  // Never destroyed: native threads may still read while the process exits, and every
  // write the file takes is on disk already.
  static SettingsStore* store = new SettingsStore();
  return *store;
}

bool SettingsStore::Open(const std::string& path) {
  std::unique_lock lock(mutex_);
  CloseLocked();
  path_ = path;
  mode_ = Mode::Memory;  // until the file is open
  bool opened = false;
  if (path.empty()) {
    StartMemoryMode("no path given", SQLITE_CANTOPEN);
  } else {
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
      StartMemoryMode("cannot create the folder of " + path + ": " + ec.message(), SQLITE_CANTOPEN);
    } else {
      opened = OpenFile(path);
    }
  }
  Notify(lock);
  return opened;
}

bool SettingsStore::OpenFile(const std::string& path) {
  std::error_code ec;
  const bool existed = fs::exists(path, ec);
  if (existed && fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0)
    Log::Warning("SettingsStore: " + path + " is empty (a start that could not write it leaves that); "
                 "it becomes a fresh store");

  Failure failure;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(100 * attempt));
    failure = {};
    if (OpenDatabase(path, failure)) return true;
    if (failure.notOurs) break;
  }

  if (failure.notOurs && fs::is_regular_file(path, ec)) {
    const std::string moved = MoveAside(path);
    if (moved.empty()) {
      StartMemoryMode(path + " is unusable (" + failure.message + ") and cannot be moved aside", SQLITE_CANTOPEN);
      return false;
    }
    Log::Error("SettingsStore: " + path + " is unusable (" + failure.message + "); moved it to " + moved +
               " and started a fresh store");
    values_.clear();
    failure = {};
    if (OpenDatabase(path, failure)) return true;
  }

  const bool read = existed && LoadReadOnly(path);
  lastAttemptMs_ = NowMilliseconds();
  systemError_ = failure.systemError;
  StartMemoryMode("cannot open " + path + ": " + failure.message + " (" + CauseFor(failure.code, systemError_) + ")" +
                      (existed && !read ? "; its values cannot be read either" : ""),
                  failure.code);
  return false;
}

bool SettingsStore::OpenDatabase(const std::string& path, Failure& failure) {
  std::error_code ec;
  const bool existed = fs::exists(path, ec);
  if (TryOpenDatabase(path, failure)) return true;
  if (!existed) {
    // A fresh file that could not be set up holds nothing; leaving it would look like an
    // empty store to the next start.
    for (const char* suffix : {"", "-wal", "-shm"}) {
      const std::string file = path + suffix;
      if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0) fs::remove(file, ec);
    }
  }
  return false;
}

bool SettingsStore::TryOpenDatabase(const std::string& path, Failure& failure) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    Fail(db, failure);
    sqlite3_close_v2(db);
    return false;
  }
  sqlite3_busy_timeout(db, kBusyMilliseconds);
  auto statements = std::make_unique<Statements>();
  std::string check;
  bool ok = true;
  if (sqlite3_db_readonly(db, "main") == 1) {
    failure = {SQLITE_READONLY, "the file is read-only", false};
    ok = false;
  }
  // A damaged file usually opens fine and fails on first use, so check it now, while it
  // can still be moved aside, instead of on some later write.
  ok = ok && QueryText(db, "PRAGMA journal_mode=WAL", check, failure) &&
       Exec(db, "PRAGMA synchronous=FULL", failure) && QueryText(db, "PRAGMA quick_check", check, failure);
  if (ok && check != "ok") {
    failure = {SQLITE_CORRUPT, "integrity check failed: " + check, true};
    ok = false;
  }
  ok = ok &&
       Exec(db,
            "CREATE TABLE IF NOT EXISTS settings("
            "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
            failure) &&
       Prepare(db,
               "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
               statements->upsert, failure) &&
       Prepare(db, "DELETE FROM settings WHERE key = ?1", statements->remove, failure) &&
       Prepare(db, "DELETE FROM settings", statements->removeAll, failure) && LoadValues(db, failure);
  if (!ok) {
    statements.reset();
    sqlite3_close_v2(db);
    return false;
  }
  db_ = db;
  statements_ = std::move(statements);
  mode_ = Mode::Durable;
  return true;
}

// Reads every key of the file into memory, except the keys changed here that the file
// does not hold yet.
bool SettingsStore::LoadValues(sqlite3* db, Failure& failure) {
  sqlite3_stmt* all = nullptr;
  if (!Prepare(db, "SELECT key, type, value FROM settings", all, failure)) return false;
  std::unordered_map<std::string, Value> loaded;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
    Value value;
    value.type = static_cast<ValueType>(sqlite3_column_int(all, 1));
    switch (value.type) {
      case ValueType::Int: value.integer = sqlite3_column_int64(all, 2); break;
      case ValueType::Float: value.real = sqlite3_column_double(all, 2); break;
      case ValueType::String: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all, 2));
        if (text) value.text.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(all, 2)));
        break;
      }
      default: continue;  // a type this version does not know reads as absent
    }
    if (key) loaded[key] = std::move(value);
  }
  const bool ok = rc == SQLITE_DONE;
  if (!ok) Fail(db, failure);
  sqlite3_finalize(all);
  if (!ok) return false;
  if (!unsavedClear_) {
    for (auto& [key, value] : loaded)
      if (!unsaved_.contains(key)) values_[key] = std::move(value);
  }
  return true;
}

// The values of a file that refuses writes: read-only first, then as an unchanging file
// (no locks, no journal) for one that another program holds locked.
bool SettingsStore::LoadReadOnly(const std::string& path) {
  for (const std::string& name : {path, FileUri(path) + "?immutable=1"}) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    Failure failure;
    bool ok = sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK;
    if (ok) {
      sqlite3_busy_timeout(db, kBusyMilliseconds);
      ok = LoadValues(db, failure);
    }
    sqlite3_close_v2(db);
    if (ok) return true;
  }
  return false;
}

void SettingsStore::Close() {
  std::unique_lock lock(mutex_);
  CloseLocked();
  Notify(lock);
}

void SettingsStore::CloseLocked() {
  if (mode_ == Mode::Memory) TryAgain(true);
  if (mode_ != Mode::Closed && (!unsaved_.empty() || unsavedClear_))
    Log::Error("SettingsStore: " + std::to_string(unsaved_.size()) + " changed settings could not be written to " +
               path_ + " and are lost");
  CloseDatabase();
  values_.clear();
  unsaved_.clear();
  unsavedClear_ = false;
  noticeChanged_ = !notice_.empty();  // a closed store has nothing left to warn about
  notice_.clear();
  path_.clear();
  mode_ = Mode::Closed;
}

void SettingsStore::CloseDatabase() {
  statements_.reset();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SettingsStore::IsOpen() const {
  std::lock_guard lock(mutex_);
  return db_ != nullptr;
}

bool SettingsStore::IsDurable() const {
  std::lock_guard lock(mutex_);
  return mode_ == Mode::Durable;
}

std::string SettingsStore::Path() const {
  std::lock_guard lock(mutex_);
  return path_;
}

SettingsStore::Durability SettingsStore::CurrentDurability() const {
  std::lock_guard lock(mutex_);
  Durability out;
  if (!db_) return out;
  Failure ignored;
  std::string level;
  QueryText(db_, "PRAGMA journal_mode", out.journalMode, ignored);
  if (QueryText(db_, "PRAGMA synchronous", level, ignored)) out.synchronous = std::atoi(level.c_str());
  return out;
}

std::string SettingsStore::Notice() const {
  std::lock_guard lock(mutex_);
  return notice_;
}

void SettingsStore::SetNoticeListener(std::function<void(const std::string&)> listener) {
  std::lock_guard lock(mutex_);
  noticeListener_ = std::move(listener);
}

const SettingsStore::Value* SettingsStore::Find(const std::string& key, ValueType type) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.type == type ? &it->second : nullptr;
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  const Value* v = Find(key, ValueType::Int);
  return v ? static_cast<int>(v->integer) : defaultValue;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  const Value* v = Find(key, ValueType::Float);
  return v ? static_cast<float>(v->real) : defaultValue;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  std::lock_guard lock(mutex_);
  const Value* v = Find(key, ValueType::String);
  return v ? v->text : defaultValue;
}

bool SettingsStore::HasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.contains(key);
}

void SettingsStore::Store(const std::string& key, Value value) {
  if (mode_ == Mode::Closed) {
    Log::Error("SettingsStore: write of " + key + " before the store was opened; the value is not stored");
    return;
  }
  // The value the file already holds: nothing to do. The game sets some keys to the same
  // value at every level start; SQLite would leave the file alone too, but only after
  // running the statement.
  if (mode_ == Mode::Durable && !unsavedClear_ && !unsaved_.contains(key))
    if (auto it = values_.find(key); it != values_.end() && SameValue(it->second, value)) return;
  values_[key] = std::move(value);
  AfterChange(key, false);
}

void SettingsStore::Erase(const std::string& key) {
  if (mode_ == Mode::Closed) {
    Log::Error("SettingsStore: delete of " + key + " before the store was opened");
    return;
  }
  values_.erase(key);
  AfterChange(key, false);
}

void SettingsStore::SetInt(const std::string& key, int value) {
  std::unique_lock lock(mutex_);
  Store(key, Value{ValueType::Int, value, 0, {}});
  Notify(lock);
}

void SettingsStore::SetFloat(const std::string& key, float value) {
  std::unique_lock lock(mutex_);
  Store(key, Value{ValueType::Float, 0, double(value), {}});  // float -> double -> float is exact
  Notify(lock);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  std::unique_lock lock(mutex_);
  Store(key, Value{ValueType::String, 0, 0, value});
  Notify(lock);
}

void SettingsStore::DeleteKey(const std::string& key) {
  std::unique_lock lock(mutex_);
  Erase(key);
  Notify(lock);
}

void SettingsStore::DeleteAll() {
  std::unique_lock lock(mutex_);
  if (mode_ == Mode::Closed) {
    Log::Error("SettingsStore: delete of every key before the store was opened");
    return;
  }
  values_.clear();
  unsaved_.clear();
  AfterChange({}, true);
  Notify(lock);
}

void SettingsStore::Save() {
  std::unique_lock lock(mutex_);
  TryAgain(true);
  Notify(lock);
}

// Records the change as unsaved and writes it (with anything else unsaved) when the file
// takes writes; otherwise the store runs on from memory.
void SettingsStore::AfterChange(const std::string& key, bool allKeys) {
  if (allKeys) unsavedClear_ = true;
  else unsaved_.insert(key);
  if (mode_ == Mode::Memory) {
    TryAgain(false);
    return;
  }
  std::string error;
  int code = SQLITE_OK;
  systemError_ = 0;
  if (WriteUnsaved(error, code)) return;
  lastAttemptMs_ = NowMilliseconds();
  StartMemoryMode("cannot write " + (allKeys ? std::string("every key") : key) + " to " + path_ + ": " + error +
                      " (" + CauseFor(code, systemError_) + ")",
                  code);
}

bool SettingsStore::WriteKey(const std::string& key, std::string& error, int& code) {
  auto it = values_.find(key);
  sqlite3_stmt* statement = it == values_.end() ? statements_->remove : statements_->upsert;
  ResetOnExit reset{statement};
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (it != values_.end()) {
    const Value& v = it->second;
    sqlite3_bind_int(statement, 2, static_cast<int>(v.type));
    switch (v.type) {
      case ValueType::Int: sqlite3_bind_int64(statement, 3, v.integer); break;
      case ValueType::Float: sqlite3_bind_double(statement, 3, v.real); break;
      case ValueType::String:
        sqlite3_bind_text(statement, 3, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
        break;
    }
  }
  if (sqlite3_step(statement) == SQLITE_DONE) return true;
  error = sqlite3_errmsg(db_);
  code = sqlite3_errcode(db_) & 0xff;
  systemError_ = sqlite3_system_errno(db_);
  return false;
}

// Writes every unsaved change: one change in its own transaction, several in one together.
bool SettingsStore::WriteUnsaved(std::string& error, int& code) {
  if (!db_) return false;
  const bool together = unsavedClear_ || unsaved_.size() > 1;
  Failure failure;
  if (together && !Exec(db_, "BEGIN IMMEDIATE", failure)) {
    error = failure.message;
    code = failure.code;
    systemError_ = failure.systemError;
    return false;
  }
  bool ok = true;
  if (unsavedClear_) {
    ResetOnExit reset{statements_->removeAll};
    ok = sqlite3_step(statements_->removeAll) == SQLITE_DONE;
    if (!ok) {
      error = sqlite3_errmsg(db_);
      code = sqlite3_errcode(db_) & 0xff;
      systemError_ = sqlite3_system_errno(db_);
    }
  }
  for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) ok = WriteKey(*it, error, code);
  if (together && ok && !Exec(db_, "COMMIT", failure)) {
    error = failure.message;
    code = failure.code;
    systemError_ = failure.systemError;
    ok = false;
  }
  if (together && !ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (!ok) return false;
  unsaved_.clear();
  unsavedClear_ = false;
  return true;
}

void SettingsStore::StartMemoryMode(const std::string& reason, int code) {
  if (mode_ == Mode::Memory && !notice_.empty()) return;  // said once already
  mode_ = Mode::Memory;
  Log::Error("SettingsStore: " + reason +
             "; running from memory: changes are kept while the game runs and written once the file takes them");
  notice_ = "Progress is not being saved: " + CauseFor(code, systemError_) + ".";
  noticeChanged_ = true;
}

// While running from memory: reconnects to the file when it is closed and writes what is
// unsaved, at most once every kRetryMilliseconds unless forced.
void SettingsStore::TryAgain(bool force) {
  if (mode_ != Mode::Memory || path_.empty()) return;
  const std::int64_t now = NowMilliseconds();
  if (!force && now - lastAttemptMs_ < kRetryMilliseconds) return;
  lastAttemptMs_ = now;
  if (!db_) {
    // Reading the file first keeps its values: only the keys changed here are written over.
    Failure failure;
    if (!OpenDatabase(path_, failure)) return;
    mode_ = Mode::Memory;  // until the unsaved changes are written
  }
  std::string error;
  int code = SQLITE_OK;
  if (!WriteUnsaved(error, code)) return;
  mode_ = Mode::Durable;
  Log::Info("SettingsStore: " + path_ + " takes writes again; every setting is saved");
  notice_.clear();
  noticeChanged_ = true;
}

void SettingsStore::Notify(std::unique_lock<std::mutex>& lock) {
  if (!noticeChanged_) return;
  noticeChanged_ = false;
  auto listener = noticeListener_;
  const std::string notice = notice_;
  if (!listener) return;
  lock.unlock();
  listener(notice);
  lock.lock();
}

}  // namespace engine
