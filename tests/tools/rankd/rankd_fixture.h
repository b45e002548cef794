/*
 * Gives a parameterised test a running server, helpers that send it requests, and a way to run the
 * same program as a one-off tool. SetUp prepares the folder, the phrase file and, if needed, the
 * database, and only then calls StartServer. StoreFlags is the one place that names the store, so
 * server and tool work on the same data. A test may call StartServer again: the process is
 * replaced, the store stays, and the request helpers ask for the port each time. A derived SetUp
 * must call this one first and check for a skip or failure before going on.
 */
#pragma once
// A real quillo-rankd process on loopback for each test, on either store: SQLite in a
// temporary folder, or a fresh database on a scratch PostgreSQL server started once for
// the whole run (skipped, saying why, where PostgreSQL is not installed).
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/rankd/rankd_process.h"
#include "tools/rankd/scratch_postgres.h"

namespace quillo::test {

enum class Store { Sqlite, Postgres };

// The result becomes part of the test's name, where only letters, digits and underscores are
// valid.
inline std::string StoreName(const ::testing::TestParamInfo<Store>& info) {
  return info.param == Store::Sqlite ? "Sqlite" : "Postgres";
}

inline constexpr const char* kSigningPhrase = "quiet saws pop bright balloons";

class RankdTest : public ::testing::TestWithParam<Store> {
 protected:
  static rankd::ScratchPostgres& Postgres() {
    // Built on the first call, so a run of SQLite tests alone never creates it.
    static rankd::ScratchPostgres postgres;  // one server for the run, stopped at exit
    return postgres;
  }

  void SetUp() override {
    // The process id keeps parallel runs apart and the counter keeps the tests of one run apart.
    folder_ = std::filesystem::temp_directory_path() /
              ("quillo-rankd-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::create_directories(folder_);
    keyFile_ = (folder_ / "phrase").string();
    // The file ends in a newline while the tests sign with the bare phrase, so signatures match
    // only if the server leaves the line end out.
    std::ofstream(keyFile_) << kSigningPhrase << "\n";
    std::filesystem::permissions(keyFile_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    if (GetParam() == Store::Postgres) {
      if (!Postgres().Running()) {
        // Only a missing installation skips. A PostgreSQL that is installed but doesn't run fails
        // the test, so a broken setup isn't taken for an absent one.
        if (Postgres().NotInstalled()) GTEST_SKIP() << Postgres().Why();
        FAIL() << Postgres().Why();
      }
      database_ = Postgres().NewDatabase("rankd_" + std::to_string(::getpid()) + "_" + std::to_string(counter_));
      ASSERT_FALSE(database_.empty()) << Postgres().Why();
    }
    StartServer();
  }
  void TearDown() override {
    // The server has to stop before its data folder is deleted. The error_code overload keeps a
    // failed removal from throwing.
    server_.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // The flags that pick this test's store.
  std::vector<std::string> StoreFlags() const {
    if (GetParam() == Store::Postgres) return {"--database", database_};
    return {"--data", (folder_ / "data").string()};
  }
  // An empty string in the list stands for the key file's path, because a default argument can't
  // read a member. Passing {} starts the server without a phrase.
  void StartServer(std::vector<std::string> extra = {"--sign-key-file", ""}) {
    // Stops the old process first. With the assignment below alone, the new one would start on the
    // store while the old one was still running.
    server_.reset();
    std::vector<std::string> args = StoreFlags();
    for (std::string& e : extra) args.push_back(e.empty() ? keyFile_ : e);
    server_ = std::make_unique<rankd::RankdProcess>(args);
    ASSERT_TRUE(server_->Running()) << server_->Error();
  }
  rankd::RankdProcess& Server() { return *server_; }
  // Returns the exit code; the running server is not involved.
  int RunTool(std::vector<std::string> args, std::string& output) {
    std::vector<std::string> all = StoreFlags();
    all.insert(all.end(), args.begin(), args.end());
    return rankd::RankdProcess::Run(all, output);
  }

  // One request; the answer as JSON (null when the body is not JSON).
  nlohmann::json Post(const std::string& path, const std::string& body) {
    httplib::Client client("127.0.0.1", server_->Port());
    auto res = client.Post(path, body, "application/json");
    // No response gives JSON null and leaves lastStatus_ as it was. Looking up "code" in it yields
    // null, so the caller's comparison fails without an exception.
    if (!res) return nullptr;
    lastStatus_ = res->status;
    // With exceptions off, text that doesn't parse becomes a discarded value, which is not an
    // object.
    return nlohmann::json::parse(res->body, nullptr, false);
  }
  nlohmann::json Post(const std::string& path, const nlohmann::json& body) { return Post(path, body.dump()); }
  nlohmann::json Get(const std::string& pathAndQuery) {
    httplib::Client client("127.0.0.1", server_->Port());
    auto res = client.Get(pathAndQuery);
    if (!res) return nullptr;
    lastStatus_ = res->status;
    return nlohmann::json::parse(res->body, nullptr, false);
  }

  // Logs in a source id; the player's user id.
  int64_t Login(const std::string& sourceId) {
    auto a = Post("/users/login_by_source_id_0", nlohmann::json{{"source", "android"}, {"source_id", sourceId}, {"game", "hnoet"}});
    EXPECT_EQ(a["code"], 0) << a.dump();
    // Throws if the answer has no numeric user_id, which ends the test before a made-up id is
    // used.
    return a["data"]["user_id"].get<int64_t>();
  }
  void Score(int64_t user, int64_t score, int type = 0) {
    auto a = Post("/upload_game_score/hnoet", nlohmann::json{{"user_id", user}, {"rank_type", type}, {"score", score}});
    EXPECT_EQ(a["code"], 0) << a.dump();
  }
  // Both ends of the window are included, so the default asks for up to 100 entries.
  nlohmann::json Ranks(int64_t user, int type = 0, int start = 0, int end = 99) {
    return Post("/rank/hnoet", nlohmann::json{{"user_id", user}, {"start_num", start}, {"end_num", end}, {"rank_type", type}});
  }

  int lastStatus_ = 0;

 private:
  static inline int counter_ = 0;
  std::filesystem::path folder_;
  std::string keyFile_;
  std::string database_;
  std::unique_ptr<rankd::RankdProcess> server_;
};

#define QUILLO_BOTH_STORES(Suite) \
  INSTANTIATE_TEST_SUITE_P(Stores, Suite, ::testing::Values(Store::Sqlite, Store::Postgres), StoreName)

}  // namespace quillo::test
