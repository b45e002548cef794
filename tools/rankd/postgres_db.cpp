// The PostgreSQL driver over libpq: parameters sent apart from the statement text, results
// in text form.
#include <libpq-fe.h>

#include <map>

#include "tools/rankd/sql_db.h"

namespace rankd {

namespace {

// Each object owns one libpq connection, along with the open transaction and the prepared
// statements of its session. libpq allows one thread at a time on a connection, so two threads
// must not call the same object at once.
class PostgresDb final : public SqlDb {
 public:
  explicit PostgresDb(const std::string& uri) : conn_(PQconnectdb(uri.c_str())) {
    if (PQstatus(conn_) != CONNECTION_OK) {
      // The destructor does not run when the constructor throws, so the connection is freed here.
      // The message is copied first because its text belongs to the connection.
      std::string error = conn_ ? PQerrorMessage(conn_) : "out of memory";
      PQfinish(conn_);
      conn_ = nullptr;
      while (!error.empty() && error.back() == '\n') error.pop_back();
      throw SqlError("cannot connect to PostgreSQL: " + error);
    }
    Exec("SET client_min_messages TO WARNING");
  }
  ~PostgresDb() override { PQfinish(conn_); }

  Dialect GetDialect() const override { return Dialect::Postgres; }

  void BeginWrite() override { Exec("BEGIN"); }
  // Repeatable read keeps one snapshot for the whole transaction, so several reads in it agree
  // even while other connections commit changes.
  void BeginRead() override { Exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"); }

  SqlResult Execute(std::string_view sql, const std::vector<SqlValue>& params) override {
    if (PQstatus(conn_) != CONNECTION_OK) {
      PQreset(conn_);
      prepared_.clear();  // a new session knows none of them
    }
    // Parameters 7, null and "ab" become "7", a null pointer and "ab"; libpq sends a null pointer
    // as SQL NULL. The vector gets its full size first, since growing it could move the strings
    // and leave the pointers in values dangling.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (size_t i = 0; i < params.size(); ++i) {
      if (std::holds_alternative<int64_t>(params[i])) texts[i] = std::to_string(std::get<int64_t>(params[i]));
      else if (std::holds_alternative<std::string>(params[i])) texts[i] = std::get<std::string>(params[i]);
      else continue;
      values[i] = texts[i].c_str();
    }
    const std::string& name = Prepared(sql);
    PGresult* res = name.empty() ? PQexecParams(conn_, std::string(sql).c_str(), static_cast<int>(params.size()),
                                                nullptr, values.data(), nullptr, nullptr, 0)
                                 : PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()), values.data(),
                                                  nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(res);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      std::string error = PQresultErrorMessage(res);
      PQclear(res);
      while (!error.empty() && error.back() == '\n') error.pop_back();
      throw SqlError("postgres: " + error + " in: " + std::string(sql));
    }
    SqlResult result;
    const int rows = PQntuples(res), columns = PQnfields(res);
    result.rows.reserve(static_cast<size_t>(rows));
    for (int r = 0; r < rows; ++r) {
      SqlRow row;
      for (int c = 0; c < columns; ++c) {
        // PQgetvalue gives an empty string for NULL too, so the null flag has to be asked for
        // first.
        if (PQgetisnull(res, r, c)) row.emplace_back();
        else row.emplace_back(PQgetvalue(res, r, c));
      }
      result.rows.push_back(std::move(row));
    }
    PQclear(res);
    return result;
  }

 private:
  // Statements with parameters are prepared once per connection and planned once; the name
  // of the prepared statement, or empty for one run as it is (no parameters, or a failure
  // to prepare, which running it then reports).
  const std::string& Prepared(std::string_view sql) {
    static const std::string kNone;
    auto it = prepared_.find(sql);
    if (it != prepared_.end()) return it->second;
    // The size is tested before adding, so names run from q0 to q1000 and further statements run
    // unprepared, which bounds what one session holds.
    if (sql.find('$') == std::string_view::npos || prepared_.size() > 1000) return kNone;
    std::string name = "q" + std::to_string(prepared_.size());
    PGresult* res = PQprepare(conn_, name.c_str(), std::string(sql).c_str(), 0, nullptr);
    const bool ok = PQresultStatus(res) == PGRES_COMMAND_OK;
    PQclear(res);
    if (!ok) return kNone;
    // Map nodes stay in place on later inserts, so the returned reference holds until Execute
    // clears the map after a reset.
    return prepared_.emplace(std::string(sql), std::move(name)).first->second;
  }

  PGconn* conn_ = nullptr;
  std::map<std::string, std::string, std::less<>> prepared_;  // statement text -> name
};

}  // namespace

std::unique_ptr<SqlDb> OpenPostgres(const std::string& uri) { return std::make_unique<PostgresDb>(uri); }

}  // namespace rankd
