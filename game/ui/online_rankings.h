#pragma once
// The game's use of the rankings server: log in on first need (with whatever source id the
// client holds: the stored alias, or the host's account id once its login chain ran), send
// the player's highest level reached after each win, and fetch the list the rankings panel
// shows. With no server set, or none answering, every call ends at once or on failure and
// the game goes on.
#include <functional>
#include <optional>

#include "network/rankings_records.h"

namespace proQuillo {

class OnlineRankings {
 public:
  // The board the game uses: players by the highest level they reached.
  static constexpr int kRankType = 0;

  // A rankings server is set and the transport is up.
  static bool Configured();
  // done(true) once logged in (at once when already); done(false) when that cannot happen.
  static void EnsureLogin(std::function<void(bool)> done);
  // After a win: the highest level reached goes up as the player's score.
  static void SubmitWin(int highestLevelReached);
  // The first hundred places and the player's own; nullopt when offline.
  static void FetchList(std::function<void(const std::optional<Network::RankBackData>&)> done);
};

}  // namespace proQuillo
