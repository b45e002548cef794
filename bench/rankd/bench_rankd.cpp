// bench_rankd: quillo-rankd under load, on SQLite and on PostgreSQL (when installed).
//
//   static_rps          plain GETs of a small static file under /public/, 16 clients at once
//   rank_read_rps       rank lists (first 100 places and the player's own) from a board of
//                       --scores players, 16 clients at once
//   score_write_rps     score uploads (each a new best, so every one writes), 16 clients
//   rank_read_ratio     rank_read_rps / static_rps
//   score_write_ratio   score_write_rps / static_rps
//   my_rank_p99_ms      99th percentile of looking up one player's own rank among --scores
//                       players: the store's lookup (what the server does for a one-place
//                       list) on one connection; the median of 5 rounds of --lookups each,
//                       after a warm-up (target: <= 5); _worst_round_ms the worst round's
//   my_rank_http_p99_ms the same asked for over HTTP by one client, as the game asks
//   load_avg            the machine's 1-minute load average when the run began
// Each figure is printed as <store>_<name>=<value>.
#include <CLI/CLI.hpp>
#include <httplib.h>

#include <algorithm>
#include <cstdlib>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <thread>

#include "tools/rankd/rank_store.h"
#include "tools/rankd/rankd_process.h"
#include "tools/rankd/scratch_postgres.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kClients = 16;
constexpr int kBoard = 1;  // the large board; the throughput players also score there
constexpr int kRounds = 5; // own-rank lookup rounds

struct Settings {
  int scores = 1'000'000;
  int requests = 1500;  // per client and kind
  int lookups = 2000;
  std::vector<std::string> stores{"sqlite", "postgres"};
};

// kClients threads, each with its own kept-alive connection, each sending `count` requests;
// requests per second over all of them. A request that fails stops the run.
double Throughput(int port, int count, const std::function<httplib::Result(httplib::Client&, int, int)>& send) {
  std::atomic<bool> failed{false};
  std::vector<std::thread> threads;
  const auto start = Clock::now();
  for (int t = 0; t < kClients; ++t) {
    threads.emplace_back([&, t] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      for (int i = 0; i < count && !failed; ++i) {
        httplib::Result r = send(client, t, i);
        if (!r || r->status != 200 || (r->body.find("\"code\":0") == std::string::npos && r->body != "pong")) {
          std::cerr << "bench_rankd: a request failed: " << (r ? r->body : httplib::to_string(r.error())) << "\n";
          failed = true;
        }
      }
    });
  }
  for (auto& th : threads) th.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return failed ? 0 : kClients * count / seconds;
}

struct Latency {
  bool ok = false;
  double p50 = 0;            // over every timed lookup
  double p99 = 0;            // the median round's
  double worstRoundP99 = 0;
};

// One player's own rank at a time, for players all over the board, in kRounds rounds of
// --lookups after a tenth as many untimed ones: a shared machine's scheduler hiccups land in
// one round, so the median round's p99 is the figure and the worst round's is shown beside it.
Latency OwnRankLatency(const Settings& s, const std::function<bool(int64_t)>& lookup) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int64_t> anyone(1, s.scores);
  std::vector<double> roundP99, all;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<double> ms;
    for (int i = -s.lookups / 10; i < s.lookups; ++i) {
      const int64_t user = anyone(rng);
      const auto start = Clock::now();
      if (!lookup(user)) return {};
      if (i >= 0) ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    roundP99.push_back(ms[static_cast<size_t>(ms.size() * 0.99)]);
    all.insert(all.end(), ms.begin(), ms.end());
  }
  std::sort(roundP99.begin(), roundP99.end());
  std::sort(all.begin(), all.end());
  return {true, all[all.size() / 2], roundP99[roundP99.size() / 2], roundP99.back()};
}

int64_t LoginId(httplib::Client& client, const std::string& sourceId) {
  auto r = client.Post("/users/login_by_source_id_0",
                       R"({"source":"android","source_id":")" + sourceId + R"(","game":"hnoet"})", "application/json");
  if (!r) return 0;
  const std::string key = "\"user_id\":";
  const size_t at = r->body.find(key);
  return at == std::string::npos ? 0 : std::stoll(r->body.substr(at + key.size()));
}

std::string RankBody(int64_t user, int start, int end) {
  return R"({"user_id":)" + std::to_string(user) + R"(,"start_num":)" + std::to_string(start) + R"(,"end_num":)" +
         std::to_string(end) + R"(,"rank_type":)" + std::to_string(kBoard) + "}";
}

bool Run(const std::string& store, const std::vector<std::string>& storeFlags, rankd::SqlPool::Opener open,
         const Settings& s, const fs::path& folder) {
  // The large board, loaded straight into the store before the server starts.
  {
    rankd::SqlPool pool(open);
    rankd::RankStore data(pool);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int64_t> score(0, 50'000'000);
    std::vector<std::pair<int64_t, int64_t>> rows;
    rows.reserve(static_cast<size_t>(s.scores));
    for (int i = 1; i <= s.scores; ++i) rows.emplace_back(i, score(rng));
    const auto start = Clock::now();
    data.BulkLoadScores(kBoard, rows);
    std::cerr << "bench_rankd: " << store << ": " << s.scores << " scores loaded in "
              << std::chrono::duration<double>(Clock::now() - start).count() << " s\n";
  }
  const fs::path pub = folder / "public";
  fs::create_directories(pub);
  std::ofstream(pub / "ping.txt") << "pong";
  std::vector<std::string> args = storeFlags;
  args.insert(args.end(), {"--public", pub.string(), "--threads", "32"});
  rankd::RankdProcess server(args);
  if (!server.Running()) {
    std::cerr << "bench_rankd: " << store << ": the server did not start: " << server.Error() << "\n";
    return false;
  }
  httplib::Client setup("127.0.0.1", server.Port());
  std::vector<int64_t> players;
  for (int t = 0; t < kClients; ++t) players.push_back(LoginId(setup, "bench-client-" + std::to_string(t)));

  const double staticRps = Throughput(server.Port(), s.requests, [](httplib::Client& c, int, int) {
    return c.Get("/public/ping.txt");
  });
  const double writeRps = Throughput(server.Port(), s.requests, [&](httplib::Client& c, int t, int i) {
    return c.Post("/upload_game_score/hnoet",
                  R"({"user_id":)" + std::to_string(players[t]) + R"(,"rank_type":)" + std::to_string(kBoard) +
                      R"(,"score":)" + std::to_string(1000 + i * 1000) + "}",
                  "application/json");
  });
  const double readRps = Throughput(server.Port(), s.requests, [&](httplib::Client& c, int t, int) {
    return c.Post("/rank/hnoet", RankBody(players[t], 0, 99), "application/json");
  });

  // Own-rank lookups, over HTTP as the game asks, and straight through the store on one
  // connection (the server's own work for it).
  httplib::Client client("127.0.0.1", server.Port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  const Latency http = OwnRankLatency(s, [&](int64_t user) {
    auto r = client.Post("/rank/hnoet", RankBody(user, 0, 0), "application/json");
    return r && r->body.find("\"rank\":0,") == std::string::npos;
  });
  rankd::SqlPool pool(open);
  rankd::RankStore data(pool);
  const Latency direct = OwnRankLatency(s, [&](int64_t user) {
    std::optional<rankd::RankList> list = data.List(user, kBoard, 0, 0);
    return list && list->my_rank.rank > 0;
  });
  if (!http.ok || !direct.ok) {
    std::cerr << "bench_rankd: an own-rank lookup failed\n";
    return false;
  }

  std::cout << store << "_static_rps=" << staticRps << "\n"
            << store << "_rank_read_rps=" << readRps << "\n"
            << store << "_score_write_rps=" << writeRps << "\n"
            << store << "_rank_read_ratio=" << (staticRps > 0 ? readRps / staticRps : 0) << "\n"
            << store << "_score_write_ratio=" << (staticRps > 0 ? writeRps / staticRps : 0) << "\n"
            << store << "_my_rank_p50_ms=" << direct.p50 << "\n"
            << store << "_my_rank_p99_ms=" << direct.p99 << "\n"
            << store << "_my_rank_p99_worst_round_ms=" << direct.worstRoundP99 << "\n"
            << store << "_my_rank_http_p50_ms=" << http.p50 << "\n"
            << store << "_my_rank_http_p99_ms=" << http.p99 << "\n"
            << store << "_my_rank_http_p99_worst_round_ms=" << http.worstRoundP99 << "\n"
            << std::flush;
  return staticRps > 0 && readRps > 0 && writeRps > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  CLI::App app{"bench_rankd: quillo-rankd throughput and own-rank latency on both stores"};
  app.add_option("--scores", s.scores, "Players on the large board")->check(CLI::PositiveNumber);
  app.add_option("--requests", s.requests, "Requests per client and kind")->check(CLI::PositiveNumber);
  app.add_option("--lookups", s.lookups, "Own-rank lookups timed")->check(CLI::PositiveNumber);
  app.add_option("--stores", s.stores, "Stores to measure")->check(CLI::IsMember({"sqlite", "postgres"}))->delimiter(',');
  CLI11_PARSE(app, argc, argv);

  double load[1] = {0};
  if (::getloadavg(load, 1) == 1) std::cout << "load_avg=" << load[0] << "\n";
  std::string pattern = (fs::temp_directory_path() / "quillo-bench-rankd-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 1;
  const fs::path folder = pattern;
  bool ok = true;

  auto wanted = [&](const std::string& store) {
    return std::find(s.stores.begin(), s.stores.end(), store) != s.stores.end();
  };
  const std::string dbPath = (folder / "data" / "rankd.db").string();
  if (wanted("sqlite"))
    ok &= Run("sqlite", {"--data", (folder / "data").string()}, [&] { return rankd::OpenSqlite(dbPath); }, s, folder);
  if (wanted("postgres")) {
    rankd::ScratchPostgres postgres;
    if (postgres.Running()) {
      const std::string uri = postgres.NewDatabase("bench");
      ok &= !uri.empty() && Run("postgres", {"--database", uri}, [&] { return rankd::OpenPostgres(uri); }, s, folder);
    } else {
      std::cerr << "bench_rankd: PostgreSQL skipped: " << postgres.Why() << "\n";
    }
  }
  std::error_code ec;
  fs::remove_all(folder, ec);
  return ok ? 0 : 1;
}
