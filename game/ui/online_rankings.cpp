/*
 * Puts a login in front of each server request: SubmitWin and FetchList hand EnsureLogin a
 * callback and talk to the server only once it reports true. Callers arriving during a login share
 * one static queue.
 */
#include "game/ui/online_rankings.h"

#include <vector>

#include "network/rankings_singleton.h"

namespace proQuillo {

using Network::RankingsSingleton;

bool OnlineRankings::Configured() {
  RankingsSingleton& r = RankingsSingleton::Instance();
  return r.HasMono() && !r.GetPath().empty();
}

void OnlineRankings::EnsureLogin(std::function<void(bool)> done) {
  if (!Configured()) {
    if (done) done(false);
    return;
  }
  RankingsSingleton& r = RankingsSingleton::Instance();
  if (r.GetUserID() > 0) {
    if (done) done(true);
    return;
  }
  // One login at a time: callers that come while it is in flight wait for its answer. A
  // login whose transport went away never answers; its callers are told no.
  struct Pending {
    const Network::NetMono* mono = nullptr;
    std::vector<std::function<void(bool)>> callers;
  };
  static Pending pending;
  auto answer = [](bool ok) {
    // The queue is moved out first, so a callback that calls EnsureLogin again cannot alter the
    // vector being walked.
    std::vector<std::function<void(bool)>> callers = std::move(pending.callers);
    // An empty queue is what marks that no login is running.
    pending.callers.clear();
    for (auto& caller : callers)
      if (caller) caller(ok);
  };
  if (!pending.callers.empty() && pending.mono != r.GetMono()) answer(false);
  pending.callers.push_back(std::move(done));
  // A second caller makes the size 2 and returns here; only the first starts a login.
  if (pending.callers.size() > 1) return;
  pending.mono = r.GetMono();
  r.BeginNetwordLogin(answer);
}

void OnlineRankings::SubmitWin(int highestLevelReached) {
  EnsureLogin([highestLevelReached](bool loggedIn) {
    if (loggedIn) RankingsSingleton::Instance().SubmitScore(highestLevelReached, kRankType);
  });
}

void OnlineRankings::FetchList(std::function<void(const std::optional<Network::RankBackData>&)> done) {
  EnsureLogin([done](bool loggedIn) {
    if (!loggedIn) {
      if (done) done(std::nullopt);
      return;
    }
    RankingsSingleton::Instance().RankRequest(kRankType, done);
  });
}

}  // namespace proQuillo
