// The SQLite driver: one connection per SqlDb, statements prepared once and kept.
#include <sqlite3.h>

#include <filesystem>
#include <map>

#include "tools/rankd/sql_db.h"

namespace rankd {

namespace {

// Opened without SQLite's own mutex, so one thread at a time may use an object; the pool's leases
// provide for that. Each Execute takes the cached statement for its text, clears what the last run
// left, binds, steps through the rows and resets it for the next call.
class SqliteDb final : public SqlDb {
 public:
  explicit SqliteDb(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A failure to make the folder is not reported here; the open below then fails and throws.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      // A failed open can still yield a handle, which holds the message and must be closed. It is
      // done here because the destructor does not run when a constructor throws.
      std::string error = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw SqlError("cannot open " + path + ": " + error);
    }
    sqlite3_busy_timeout(db_, 10000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=NORMAL");
    // SQLite keeps this setting per connection, so each new one has to ask for it.
    Exec("PRAGMA foreign_keys=ON");
  }
  ~SqliteDb() override {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  Dialect GetDialect() const override { return Dialect::Sqlite; }

  void BeginWrite() override { Exec("BEGIN IMMEDIATE"); }
  // A plain BEGIN takes no lock yet; the snapshot is fixed by the first read that follows.
  void BeginRead() override { Exec("BEGIN"); }

  SqlResult Execute(std::string_view sql, const std::vector<SqlValue>& params) override {
    sqlite3_stmt* statement = Prepared(sql);
    // SQLite refuses to bind to a statement that is still in progress. Clearing makes a parameter
    // the caller left out null instead of keeping its value from the previous call.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (size_t i = 0; i < params.size(); ++i) Bind(statement, sql, i + 1, params[i]);
    SqlResult result;
    while (true) {
      const int rc = sqlite3_step(statement);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) {
        // Copied before the reset, since later calls on the connection may replace the message.
        std::string error = sqlite3_errmsg(db_);
        sqlite3_reset(statement);
        throw SqlError("sqlite: " + error + " in: " + std::string(sql));
      }
      SqlRow row;
      const int columns = sqlite3_column_count(statement);
      for (int c = 0; c < columns; ++c) {
        // The type is asked before the text, because fetching a number as text converts it in
        // place. The text is copied since the next step invalidates the pointer.
        if (sqlite3_column_type(statement, c) == SQLITE_NULL) row.emplace_back();
        else row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)));
      }
      result.rows.push_back(std::move(row));
    }
    sqlite3_reset(statement);
    return result;
  }

 private:
  sqlite3_stmt* Prepared(std::string_view sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr) != SQLITE_OK)
      throw SqlError("sqlite: " + std::string(sqlite3_errmsg(db_)) + " in: " + std::string(sql));
    return statements_.emplace(std::string(sql), statement).first->second;
  }

  // "$N" is a named parameter to SQLite; look its slot up by name.
  void Bind(sqlite3_stmt* statement, std::string_view sql, size_t number, const SqlValue& value) {
    const std::string name = "$" + std::to_string(number);
    // Slots follow first appearance in the text, not the number: in "SET a = $2 WHERE b = $1", $2
    // has slot 1.
    const int slot = sqlite3_bind_parameter_index(statement, name.c_str());
    if (slot == 0) throw SqlError("sqlite: no parameter " + name + " in: " + std::string(sql));
    int rc = SQLITE_OK;
    if (std::holds_alternative<int64_t>(value)) rc = sqlite3_bind_int64(statement, slot, std::get<int64_t>(value));
    else if (std::holds_alternative<std::string>(value)) {
      const std::string& text = std::get<std::string>(value);
      rc = sqlite3_bind_text(statement, slot, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    } else rc = sqlite3_bind_null(statement, slot);
    if (rc != SQLITE_OK) throw SqlError("sqlite: cannot bind " + name + ": " + sqlite3_errmsg(db_));
  }

  sqlite3* db_ = nullptr;
  // Keyed by the full SQL text; the transparent comparison lets Prepared search by string_view
  // without building a string.
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace

std::unique_ptr<SqlDb> OpenSqlite(const std::string& path) { return std::make_unique<SqliteDb>(path); }

}  // namespace rankd
