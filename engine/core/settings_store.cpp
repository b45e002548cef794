#include "engine/core/settings_store.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

// One prepared statement per operation, prepared at Open: every call after that only binds.
struct SettingsStore::Statements {
  sqlite3_stmt* select = nullptr;     // type and value of one key
  sqlite3_stmt* upsert = nullptr;     // insert or replace one key
  sqlite3_stmt* has = nullptr;        // whether a key exists
  sqlite3_stmt* remove = nullptr;     // delete one key
  sqlite3_stmt* removeAll = nullptr;  // delete every key

  ~Statements() {
    for (sqlite3_stmt* s : {select, upsert, has, remove, removeAll}) sqlite3_finalize(s);
  }
};

namespace {

// Clears bindings and resets a statement when a read or write is done with it.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    if (!statement) return;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

void BindKey(sqlite3_stmt* statement, const std::string& key) {
  sqlite3_bind_text(statement, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
}

// Runs a statement that yields at most one text row (a pragma) and returns that text.
bool QueryText(sqlite3* db, const char* sql, std::string& result, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return false;
  }
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    result = text ? reinterpret_cast<const char*>(text) : "";
  } else if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db);
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

bool Prepare(sqlite3* db, const char* sql, sqlite3_stmt*& statement, std::string& error) {
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK) return true;
  error = sqlite3_errmsg(db);
  return false;
}

// Renames the unusable file (and the journal files beside it) to <path>.corrupt-<unix-time>;
// returns the new name, or empty when it could not be moved.
std::string MoveAside(const std::string& path) {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
  std::string target = path + ".corrupt-" + std::to_string(now);
  for (int n = 1; fs::exists(target); ++n) target = path + ".corrupt-" + std::to_string(now) + "-" + std::to_string(n);
  std::error_code ec;
  fs::rename(path, target, ec);
  if (ec) return {};
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    std::error_code ignored;
    if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, target + suffix, ignored);
  }
  return target;
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() { Close(); }

SettingsStore& SettingsStore::Get() {
  // Never destroyed: native threads may still read while the process exits, and every
  // write is already on disk.
  static SettingsStore* store = new SettingsStore();
  return *store;
}

bool SettingsStore::Open(const std::string& path) {
  std::lock_guard lock(mutex_);
  CloseLocked();
  if (path.empty()) {
    Log::Error("SettingsStore: no path given; settings will not be stored");
    return false;
  }
  std::error_code ec;
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) {
    Log::Error("SettingsStore: cannot create the folder of " + path + ": " + ec.message() +
               "; settings will not be stored");
    return false;
  }

  std::string error;
  if (OpenDatabase(path, error)) return true;
  if (!fs::is_regular_file(path, ec)) {
    Log::Error("SettingsStore: cannot open " + path + ": " + error + "; settings will not be stored");
    return false;
  }
  const std::string moved = MoveAside(path);
  if (moved.empty()) {
    Log::Error("SettingsStore: " + path + " is unusable (" + error +
               ") and cannot be moved aside; settings will not be stored");
    return false;
  }
  Log::Error("SettingsStore: " + path + " is unusable (" + error + "); moved it to " + moved +
             " and started a fresh store");
  if (OpenDatabase(path, error)) return true;
  Log::Error("SettingsStore: cannot create a fresh store at " + path + ": " + error +
             "; settings will not be stored");
  return false;
}

bool SettingsStore::OpenDatabase(const std::string& path, std::string& error) {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    CloseLocked();
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  // A damaged file usually opens fine and fails on first use, so check it now, while it
  // can still be moved aside, instead of on some later write.
  std::string check;
  auto statements = std::make_unique<Statements>();
  bool ok = QueryText(db_, "PRAGMA journal_mode=WAL", check, error) &&
            Exec(db_, "PRAGMA synchronous=FULL", error) &&
            QueryText(db_, "PRAGMA quick_check", check, error);
  if (ok && check != "ok") {
    error = "integrity check failed: " + check;
    ok = false;
  }
  if (ok && sqlite3_db_readonly(db_, "main") == 1) {
    error = "the file is read-only";
    ok = false;
  }
  ok = ok &&
       Exec(db_,
            "CREATE TABLE IF NOT EXISTS settings("
            "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
            error) &&
       Prepare(db_, "SELECT type, value FROM settings WHERE key = ?1", statements->select, error) &&
       Prepare(db_,
               "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
               "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
               statements->upsert, error) &&
       Prepare(db_, "SELECT 1 FROM settings WHERE key = ?1", statements->has, error) &&
       Prepare(db_, "DELETE FROM settings WHERE key = ?1", statements->remove, error) &&
       Prepare(db_, "DELETE FROM settings", statements->removeAll, error);
  if (!ok) {
    statements.reset();
    CloseLocked();
    return false;
  }
  statements_ = std::move(statements);
  path_ = path;
  return true;
}

void SettingsStore::Close() {
  std::lock_guard lock(mutex_);
  CloseLocked();
}

void SettingsStore::CloseLocked() {
  statements_.reset();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  path_.clear();
}

bool SettingsStore::IsOpen() const {
  std::lock_guard lock(mutex_);
  return db_ != nullptr;
}

std::string SettingsStore::Path() const {
  std::lock_guard lock(mutex_);
  return path_;
}

// Steps the select for key; returns it positioned on the row when the key holds that
// type, else null. The caller resets it.
sqlite3_stmt* SettingsStore::FindValue(const std::string& key, ValueType type) const {
  if (!db_) return nullptr;
  sqlite3_stmt* select = statements_->select;
  BindKey(select, key);
  const int rc = sqlite3_step(select);
  if (rc == SQLITE_ROW && sqlite3_column_int(select, 0) == int(type)) return select;
  if (rc != SQLITE_ROW && rc != SQLITE_DONE)
    Log::Error("SettingsStore: cannot read " + key + " from " + path_ + ": " + sqlite3_errmsg(db_));
  sqlite3_reset(select);
  sqlite3_clear_bindings(select);
  return nullptr;
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* row = FindValue(key, ValueType::Int);
  ResetOnExit reset{row};
  return row ? int(sqlite3_column_int64(row, 1)) : defaultValue;
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* row = FindValue(key, ValueType::Float);
  ResetOnExit reset{row};
  return row ? float(sqlite3_column_double(row, 1)) : defaultValue;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* row = FindValue(key, ValueType::String);
  ResetOnExit reset{row};
  if (!row) return defaultValue;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
  return text ? std::string(text, std::size_t(sqlite3_column_bytes(row, 1))) : std::string();
}

// Binds key and type to the upsert; the caller binds the value and runs it.
sqlite3_stmt* SettingsStore::BeginUpsert(const std::string& key, ValueType type) {
  if (!db_) {
    Log::Error("SettingsStore: write of " + key + " before the store was opened; the value is not stored");
    return nullptr;
  }
  sqlite3_stmt* upsert = statements_->upsert;
  BindKey(upsert, key);
  sqlite3_bind_int(upsert, 2, int(type));
  return upsert;
}

bool SettingsStore::RunWrite(sqlite3_stmt* statement, const char* what, const std::string& key) {
  ResetOnExit reset{statement};
  if (sqlite3_step(statement) == SQLITE_DONE) return true;
  Log::Error(std::string("SettingsStore: cannot ") + what + " " + key + " in " + path_ + ": " + sqlite3_errmsg(db_));
  return false;
}

void SettingsStore::SetInt(const std::string& key, int value) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* upsert = BeginUpsert(key, ValueType::Int);
  if (!upsert) return;
  sqlite3_bind_int64(upsert, 3, value);
  RunWrite(upsert, "write", key);
}

void SettingsStore::SetFloat(const std::string& key, float value) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* upsert = BeginUpsert(key, ValueType::Float);
  if (!upsert) return;
  sqlite3_bind_double(upsert, 3, double(value));  // float -> double -> float is exact
  RunWrite(upsert, "write", key);
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* upsert = BeginUpsert(key, ValueType::String);
  if (!upsert) return;
  sqlite3_bind_text(upsert, 3, value.data(), int(value.size()), SQLITE_TRANSIENT);
  RunWrite(upsert, "write", key);
}

bool SettingsStore::HasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (!db_) return false;
  sqlite3_stmt* has = statements_->has;
  ResetOnExit reset{has};
  BindKey(has, key);
  return sqlite3_step(has) == SQLITE_ROW;
}

void SettingsStore::DeleteKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  if (!db_) {
    Log::Error("SettingsStore: delete of " + key + " before the store was opened");
    return;
  }
  BindKey(statements_->remove, key);
  RunWrite(statements_->remove, "delete", key);
}

void SettingsStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  if (!db_) {
    Log::Error("SettingsStore: delete of every key before the store was opened");
    return;
  }
  RunWrite(statements_->removeAll, "delete", "every key");
}

void SettingsStore::Save() {}

}  // namespace engine
