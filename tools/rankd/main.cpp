// quillo-rankd: the rankings and bonus server the game's online clients speak to.
//
//   quillo-rankd --data DIR --port N                      SQLite in DIR/rankd.db
//   quillo-rankd --database postgresql://... --port N     PostgreSQL; any number of these
//                                                         processes may share one database
// The signing phrase for payouts is read from a file (--sign-key-file), never from the
// command line, and never printed.
#include <CLI/CLI.hpp>

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "tools/rankd/rankd_server.h"

namespace {

bool ReadPhrase(const std::string& path, std::string& phrase) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  phrase = text.str();
  while (!phrase.empty() && (phrase.back() == '\n' || phrase.back() == '\r')) phrase.pop_back();
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && (info.st_mode & 077))
    std::cerr << "quillo-rankd: warning: " << path << " can be read by others; chmod 600 it\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dataDir = "rankd-data", database, host = "127.0.0.1", keyFile;
  int port = 8080;
  int64_t replayWindow = 24 * 3600;
  std::vector<int64_t> credit;
  rankd::ServerOptions options;
  CLI::App app{"quillo-rankd: rankings and bonus server for Quillo", "quillo-rankd"};
  app.add_option("--data", dataDir, "Folder of the SQLite store (rankd.db)")->type_name("DIR");
  app.add_option("--database", database, "A PostgreSQL connection URI instead of the SQLite store")
      ->type_name("postgresql://...");
  app.add_option("--host", host, "Address to listen on")->type_name("ADDR");
  app.add_option("--port", port, "Port to listen on (0: any free one, printed)")->check(CLI::Range(0, 65535));
  app.add_option("--sign-key-file", keyFile, "File holding the payout signing phrase")->type_name("FILE");
  app.add_option("--download-url", options.downloadUrl, "Download link given in bonus profiles")->type_name("URL");
  app.add_option("--public", options.publicDir, "Folder served as static files under /public/")->type_name("DIR");
  app.add_option("--threads", options.threads, "Worker threads")->check(CLI::Range(1, 1024));
  app.add_option("--replay-window", replayWindow, "Seconds during which a payout request cannot repeat")
      ->check(CLI::PositiveNumber);
  app.add_option("--credit", credit, "Add AMOUNT to player USER's bonus balance, then exit")
      ->expected(2)
      ->type_name("USER AMOUNT");
  CLI11_PARSE(app, argc, argv);
  std::signal(SIGPIPE, SIG_IGN);  // a peer or reader gone is an error return, not an exit

  if (!database.empty() && !database.starts_with("postgresql://") && !database.starts_with("postgres://")) {
    std::cerr << "quillo-rankd: --database must be a postgresql:// URI\n";
    return 2;
  }
  if (!keyFile.empty() && !ReadPhrase(keyFile, options.signingPhrase)) {
    std::cerr << "quillo-rankd: cannot read the signing phrase file " << keyFile << "\n";
    return 2;
  }

  // Signals are taken by one thread that stops the server; the workers never see them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    const std::string dbPath = (std::filesystem::path(dataDir) / "rankd.db").string();
    rankd::SqlPool pool([&]() -> std::unique_ptr<rankd::SqlDb> {
      return database.empty() ? rankd::OpenSqlite(dbPath) : rankd::OpenPostgres(database);
    });
    rankd::RankStore store(pool, replayWindow);
    if (!credit.empty()) {
      if (credit[1] <= 0 || !store.Credit(credit[0], credit[1])) {
        std::cerr << "quillo-rankd: --credit: no player " << credit[0] << " or amount not positive\n";
        return 1;
      }
      std::cout << "credited " << credit[1] << " to player " << credit[0] << "\n";
      return 0;
    }
    rankd::RankdServer server(store, options);
    const int bound = server.Bind(host, port);
    if (bound < 0) {
      std::cerr << "quillo-rankd: cannot listen on " << host << ":" << port << "\n";
      return 1;
    }
    // A stop that comes before the listen loop has started would be lost (the server only stops
    // a running loop), so the stopper repeats it until the loop has ended.
    std::atomic<bool> listenEnded{false};
    std::thread stopper([&] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      while (!listenEnded) {
        server.Stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    });
    std::cout << "quillo-rankd listening on http://" << host << ":" << bound << " (store: "
              << (database.empty() ? "sqlite " + dbPath : std::string("postgresql")) << ")" << std::endl;
    server.Listen();
    listenEnded = true;
    ::kill(::getpid(), SIGTERM);  // lets the stopper return if Listen ended on its own
    stopper.join();
  } catch (const std::exception& e) {
    std::cerr << "quillo-rankd: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
