#pragma once
// One SQL connection, whichever database is behind it. Statements are written once, with
// $1, $2, ... placeholders that both drivers understand; values are always bound, never
// pasted into the text. Results come back as texts (null stays null).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rankd {

using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;

struct SqlResult {
  std::vector<SqlRow> rows;
  // The first column of the first row as a number; fallback when there is none or it is null.
  int64_t Int(int64_t fallback = 0) const;
};

class SqlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Dialect { Sqlite, Postgres };

class SqlDb {
 public:
  virtual ~SqlDb() = default;
  virtual Dialect GetDialect() const = 0;
  // Runs one statement; throws SqlError naming what went wrong.
  SqlResult Exec(std::string_view sql, const std::vector<SqlValue>& params = {}) { return Execute(sql, params); }
  // Starts a transaction that will write: SQLite takes the write lock at once, so a read
  // inside it sees what the write will change.
  virtual void BeginWrite() = 0;
  // Starts a read-only transaction whose reads all see one snapshot.
  virtual void BeginRead() = 0;
  void Commit() { Exec("COMMIT"); }
  void Rollback() { Exec("ROLLBACK"); }
  // " FOR UPDATE" where row locks exist (PostgreSQL); SQLite's write lock covers it.
  std::string_view ForUpdate() const { return GetDialect() == Dialect::Postgres ? " FOR UPDATE" : ""; }

 protected:
  virtual SqlResult Execute(std::string_view sql, const std::vector<SqlValue>& params) = 0;
};

// A database file (created with its folder when missing), in write-ahead-log mode.
std::unique_ptr<SqlDb> OpenSqlite(const std::string& path);
// A PostgreSQL server, by connection URI ("postgresql://user@host:port/db").
std::unique_ptr<SqlDb> OpenPostgres(const std::string& uri);

// Connections shared by the server's worker threads: one is lent out per request and comes
// back when the lease ends. New ones are opened on demand.
class SqlPool {
 public:
  using Opener = std::function<std::unique_ptr<SqlDb>()>;
  explicit SqlPool(Opener open) : open_(std::move(open)) {}

  class Lease {
   public:
    Lease(SqlPool& pool, std::unique_ptr<SqlDb> db) : pool_(pool), db_(std::move(db)) {}
    Lease(Lease&&) = default;
    ~Lease() {
      if (db_) pool_.Return(std::move(db_));
    }
    SqlDb& operator*() { return *db_; }
    SqlDb* operator->() { return db_.get(); }

   private:
    SqlPool& pool_;
    std::unique_ptr<SqlDb> db_;
  };

  Lease Acquire();

 private:
  void Return(std::unique_ptr<SqlDb> db);
  Opener open_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<SqlDb>> idle_;
};

// Runs body inside a write transaction; commits when it returns, rolls back when it throws.
template <class F>
auto InWriteTransaction(SqlDb& db, F&& body) {
  db.BeginWrite();
  try {
    if constexpr (std::is_void_v<decltype(body())>) {
      body();
      db.Commit();
    } else {
      auto result = body();
      db.Commit();
      return result;
    }
  } catch (...) {
    try {
      db.Rollback();
    } catch (...) {
    }
    throw;
  }
}

}  // namespace rankd
