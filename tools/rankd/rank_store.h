#pragma once
// The rankings server's data: players, scores per rank type, and the bonus ledger, kept in
// SQLite or PostgreSQL through the same statements.
//
// Ranks. A player's rank is 1 + the number of players of the same rank type with a strictly
// higher score, so equal scores share a rank ("1, 2, 2, 4"). Lists order equal scores by
// who reached the score first, then by the lower user id. The number of higher scores is
// read from a four-level count table (exact scores, and scores with their lowest 8, 16 and
// 24 bits dropped) that every score change updates, so a lookup sums at most about 900
// small rows and never counts the score table itself.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/rankd/sql_db.h"

namespace rankd {

struct Player {
  int64_t user_id = 0;
  bool is_new = false;
  std::optional<std::string> user_name;
  int64_t user_sex = 0;
  std::optional<std::string> user_phone;
  std::optional<std::string> user_image;
  int64_t max_score = 0;       // best score of rank type 0
  int64_t max_amount = 0;      // largest single payout
  int64_t total_amount = 0;    // bonus balance
  int64_t pending_amount = 0;  // reserved by payouts not opened yet
};

struct RankEntry {
  int64_t rank = 0;  // 0: not ranked (no score yet)
  int64_t user_id = 0;
  std::optional<std::string> user_name;
  int64_t user_sex = 0;
  std::optional<std::string> user_image;
  int64_t rank_score = 0;
};

struct RankList {
  std::vector<RankEntry> all_rank;
  RankEntry my_rank;
};

enum class PayoutOutcome { Paid, Reserved, NoUser, AboveBalance, AboveLimit, Replayed };

class RankStore {
 public:
  // Creates the tables when missing.
  explicit RankStore(SqlPool& pool, int64_t replayWindowSeconds = 24 * 3600);

  // The player of (source, source_id, game), created on first login with a default name.
  Player Login(const std::string& source, const std::string& sourceId, const std::string& game);
  std::optional<Player> Find(int64_t userId);
  // Name, phone, avatar and sex; false when there is no such player.
  bool ImproveBaseInfo(int64_t userId, const std::string& name, const std::optional<std::string>& phone,
                       const std::optional<std::string>& image, int64_t sex);
  // Keeps the player's best score of the rank type; false when there is no such player.
  bool SubmitScore(int64_t userId, int64_t rankType, int64_t score);
  // Places start..end (0-based, in list order) and the player's own place; nullopt when
  // there is no such player.
  std::optional<RankList> List(int64_t userId, int64_t rankType, int64_t start, int64_t end);
  // The rank a score would have: 1 + the number of strictly higher scores.
  int64_t RankOf(SqlDb& db, int64_t rankType, int64_t score);
  int64_t RankOf(int64_t rankType, int64_t score);

  // The bonus ledger. A payout request is accepted once per (user, signature) within the
  // replay window; an opened one is paid at once, an unopened one reserved as pending.
  PayoutOutcome TakeBonus(int64_t userId, int64_t amount, const std::string& sign, bool isOpen);
  // Cancels the pending payouts, putting their amount back on the balance; false when none.
  bool CancelPending(int64_t userId);
  // Adds to a player's balance (the operator's --credit); false when there is no such player.
  bool Credit(int64_t userId, int64_t amount);

  // Loads many scores at once, making the players that do not exist yet (benchmarks).
  void BulkLoadScores(int64_t rankType, const std::vector<std::pair<int64_t, int64_t>>& userScores);

  SqlPool& Pool() { return pool_; }

 private:
  void CreateTables(SqlDb& db);
  std::optional<Player> ReadPlayer(SqlDb& db, int64_t userId, bool lock);
  void ApplyCountChanges(SqlDb& db, int64_t rankType, std::optional<int64_t> oldScore, int64_t newScore);

  SqlPool& pool_;
  int64_t replayWindowSeconds_;
};

}  // namespace rankd
