// One SQLite file in the data folder holds preferences, sign-in, rankings and goods. Every
// write is its own durable transaction (synchronous FULL), as the game's settings store.
#include <sqlite3.h>

#include <mutex>

#include "internal.h"

namespace tuvolib {

namespace {

// Recursive because Transaction holds it while its body calls Exec and Query, which lock it again
// on the same thread.
std::recursive_mutex g_mutex;  // one connection, used from the app thread and workers
sqlite3* g_db = nullptr;

// Runs at each open, hence IF NOT EXISTS. A table already in the file keeps its old columns, so
// editing a definition here does not change existing stores.
constexpr const char* kSchema = R"(
  PRAGMA journal_mode=WAL;
  PRAGMA synchronous=FULL;
  CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value);
  CREATE TABLE IF NOT EXISTS sign(mode TEXT PRIMARY KEY, last_date INTEGER NOT NULL, num INTEGER NOT NULL);
  CREATE TABLE IF NOT EXISTS goods(mode TEXT, goods_id INTEGER, num INTEGER NOT NULL, PRIMARY KEY(mode, goods_id));
  CREATE TABLE IF NOT EXISTS goods_default(mode TEXT, goods_id INTEGER, num INTEGER NOT NULL, PRIMARY KEY(mode, goods_id));
  CREATE TABLE IF NOT EXISTS players(mode TEXT, user_id TEXT, user_name TEXT NOT NULL DEFAULT '', sex INTEGER NOT NULL DEFAULT 0,
    head TEXT NOT NULL DEFAULT '', score_all TEXT, score_week TEXT, week INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(mode, user_id));
)";

// Opens the file on first use; callers must hold g_mutex.
sqlite3* Db() {
  if (g_db) return g_db;
  std::string path = DataFolder() + "/tuvogame.sqlite";
  if (sqlite3_open(path.c_str(), &g_db) != SQLITE_OK) {
    Say("cannot open " + path + ": " + (g_db ? sqlite3_errmsg(g_db) : "out of memory"));
    // SQLite can hand back a handle even when opening fails, so it is closed, after its message
    // was read. The null pointer then lets the next call try again.
    sqlite3_close(g_db);
    g_db = nullptr;
    return nullptr;
  }
  // Waits up to 2 seconds for a lock held by another connection before giving up.
  sqlite3_busy_timeout(g_db, 2000);
  char* error = nullptr;
  if (sqlite3_exec(g_db, kSchema, nullptr, nullptr, &error) != SQLITE_OK) {
    Say(std::string("store schema: ") + (error ? error : "?"));
    sqlite3_free(error);
  }
  return g_db;
}

sqlite3_stmt* Prepare(const std::string& sql, const std::vector<Store::Value>& params) {
  sqlite3* db = Db();
  if (!db) return nullptr;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    Say(std::string("store: ") + sqlite3_errmsg(db));
    return nullptr;
  }
  // SQLite counts parameters from 1. Values are bound as text, which INTEGER columns convert
  // through their affinity; SQLITE_TRANSIENT makes SQLite take its own copy. The caller must
  // finalize the statement.
  for (size_t i = 0; i < params.size(); ++i) {
    if (params[i])
      sqlite3_bind_text(statement, static_cast<int>(i + 1), params[i]->c_str(), -1, SQLITE_TRANSIENT);
    else
      sqlite3_bind_null(statement, static_cast<int>(i + 1));
  }
  return statement;
}

}  // namespace

Store& Store::Get() {
  static Store store;
  return store;
}

// The next access opens the file again, at whatever DataFolder then returns.
void Store::Reopen() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (g_db) sqlite3_close(g_db);
  g_db = nullptr;
}

bool Store::Exec(const std::string& sql, const std::vector<Value>& params) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  sqlite3_stmt* statement = Prepare(sql, params);
  if (!statement) return false;
  // A single step is enough for a write; a row coming back also counts as success.
  int rc = sqlite3_step(statement);
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) Say(std::string("store write: ") + sqlite3_errmsg(g_db));
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

std::vector<Store::Row> Store::Query(const std::string& sql, const std::vector<Value>& params) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  std::vector<Row> rows;
  sqlite3_stmt* statement = Prepare(sql, params);
  if (!statement) return rows;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    Row row;
    for (int c = 0; c < sqlite3_column_count(statement); ++c) {
      const unsigned char* text = sqlite3_column_text(statement, c);
      // NULL stays distinct from an empty string, and numbers arrive as decimal text.
      if (sqlite3_column_type(statement, c) == SQLITE_NULL || !text)
        row.emplace_back(std::nullopt);
      else
        row.emplace_back(reinterpret_cast<const char*>(text));
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(statement);
  return rows;
}

bool Store::Transaction(const std::function<bool()>& body) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  // Takes the write lock up front, so what the body reads cannot be changed by another connection
  // before it writes. Transactions do not nest: an inner BEGIN fails, and its body is not run.
  if (!Exec("BEGIN IMMEDIATE")) return false;
  if (!body()) {
    Exec("ROLLBACK");
    return false;
  }
  // True only when the commit itself succeeded, not merely the body.
  return Exec("COMMIT");
}

}  // namespace tuvolib
