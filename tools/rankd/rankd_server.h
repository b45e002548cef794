#pragma once
// quillo-rankd's HTTP side: the rankings and bonus endpoints the game's clients speak, on
// cpp-httplib, answering JSON objects {code, msg, data} with code 0 for success. The server
// is the authority: every input is checked, a payout must carry the right signature, stay
// within the player's balance and not repeat an accepted request.
#include <memory>
#include <string>

#include "tools/rankd/rank_store.h"

namespace httplib {
class Server;
}

namespace rankd {

struct ServerOptions {
  std::string game = "hnoet";   // the game code the server serves
  std::string signingPhrase;    // shared with the game; empty: payouts refused
  std::string downloadUrl;      // given in bonus profiles
  std::string publicDir;        // served under /public/ when set (static files)
  int threads = 16;             // worker threads
  size_t maxBodyBytes = 16 * 1024;
  int maxRankSpan = 200;        // places one list may ask for
};

class RankdServer {
 public:
  RankdServer(RankStore& store, ServerOptions options);
  ~RankdServer();

  // Binds to host:port (0: a free port); returns the port, or -1 when it cannot bind.
  int Bind(const std::string& host, int port);
  // Serves until Stop.
  void Listen();
  void Stop();

 private:
  void Routes();
  std::string Login(const std::string& body);
  std::string Rank(const std::string& body);
  std::string UploadScore(const std::string& body);
  std::string ImproveBaseInfo(const std::string& body);
  std::string BonusProfile(const std::string& userId);
  std::string TakeBonus(const std::string& body);
  std::string DeleteBonus(const std::string& userId);

  RankStore& store_;
  ServerOptions options_;
  std::unique_ptr<httplib::Server> http_;
};

}  // namespace rankd
