// Tuvogame_GameRank_*: local rankings and per-player goods in the store. The player is the
// device user; the week ranking starts afresh every Monday; a submitted score counts when it
// beats the player's best.
#include <cstdlib>
#include <cstring>
#include <string>

#include "dates.h"
#include "internal.h"

namespace tuvolib {
namespace {

using Value = Store::Value;

// Accepts text only when strtod consumes all of it: "12.5" gives 12.5, while "12a" and "" give
// nullopt, which keeps a bad score distinct from a real 0.
std::optional<double> Number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (!end || *end != '\0') return std::nullopt;
  return value;
}

bool IsWeek(const char* rankMode) { return rankMode && std::strcmp(rankMode, "week") == 0; }
std::string WeekText() { return std::to_string(WeekOf(Today())); }

// The copy is malloc memory, so the cleanup functions must release it with std::free and not with
// delete.
char* Dup(const std::string& text) { return strdup(text.c_str()); }

// A row that exists is left as it is. A new one takes the schema's defaults: empty name and head,
// sex 0, week 0 and NULL scores.
void EnsurePlayer(const std::string& mode) {
  Store::Get().Exec("INSERT OR IGNORE INTO players(mode, user_id) VALUES(?, ?)", {mode, DeviceUserId()});
}

// This week's scores; an older week's are cleared first.
void RollWeek(const std::string& mode) {
  // Touches only rows stamped with another week, so repeating it within a week changes nothing. It
  // must run before a week score is written or read: a score put into a row with an old stamp
  // would be wiped by the next roll.
  Store::Get().Exec("UPDATE players SET score_week = NULL, week = ? WHERE mode = ? AND week <> ?", {WeekText(), mode, WeekText()});
}

// Anything but exactly "week", null included, means the all-time column. The callers splice the
// result into SQL, where a column name cannot be bound, so it has to stay one of these fixed
// names.
std::string ScoreColumn(const char* rankMode) { return IsWeek(rankMode) ? "score_week" : "score_all"; }

std::vector<Store::Row> Ranking(const std::string& mode, const char* rankMode) {
  RollWeek(mode);
  std::string column = ScoreColumn(rankMode);
  // Scores are stored as text, and without the cast "9" would rank above "10". The user_id breaks
  // ties, so equal scores keep a stable order. Callers read the columns by position.
  return Store::Get().Query("SELECT user_id, user_name, sex, head, " + column + " FROM players WHERE mode = ? AND " + column +
                                " IS NOT NULL ORDER BY CAST(" + column + " AS REAL) DESC, user_id",
                            {mode});
}

void ApplyUserInfo(const std::string& mode, TuvoCMap info, bool onlyEmpty) {
  EnsurePlayer(mode);
  // With onlyEmpty the update applies only while both name and head are still empty, so defaults
  // do not overwrite what the player has submitted.
  std::string where = onlyEmpty ? " AND user_name = '' AND head = ''" : "";
  Store::Get().Exec("UPDATE players SET user_name = ?, sex = ?, head = ? WHERE mode = ? AND user_id = ?" + where,
                    {MapValue(info, "user_name"), std::to_string(std::atoi(MapValue(info, "user_sex").c_str())),
                     MapValue(info, "user_image"), mode, DeviceUserId()});
}

int Goods(const std::string& mode, int goodsId, int defNum) {
  // The numbered parameters let both halves share two values. The player's own number is listed
  // ahead of the mode's default, and defNum is the last resort: own 3, default 5 and defNum 1 give
  // 3; without an own row 5; with neither 1.
  auto rows = Store::Get().Query(
      "SELECT num FROM goods WHERE mode = ?1 AND goods_id = ?2 UNION ALL "
      "SELECT num FROM goods_default WHERE mode = ?1 AND goods_id = ?2",
      {mode, std::to_string(goodsId)});
  return rows.empty() || !rows[0][0] ? defNum : std::atoi(rows[0][0]->c_str());
}

bool SetGoods(const std::string& mode, int goodsId, int num) {
  return Store::Get().Exec("INSERT INTO goods(mode, goods_id, num) VALUES(?, ?, ?) ON CONFLICT(mode, goods_id) DO UPDATE SET num = excluded.num",
                           {mode, std::to_string(goodsId), std::to_string(num)});
}

// The rank list's array is preceded by its count, so cleanup knows how many records to free.
struct RankBlock {
  long count;
  // Declared with one element but allocated for the whole list, so sizeof(RankBlock) already
  // covers the first record.
  TuvoRankItem items[1];
};

}  // namespace
}  // namespace tuvolib

using namespace tuvolib;

extern "C" {

int Tuvogame_GameRank_updateRankInfoLocal(const char* modeId, const char*) {
  // The row is made before the roll, so that a new one, with week 0, gets the current week's stamp
  // in the same call.
  EnsurePlayer(Str(modeId));
  RollWeek(Str(modeId));
  return TUVOGAME_OK;
}

// The rankings are local: there is nothing to fetch, the store is already current.
int Tuvogame_GameRank_updateRankInfoNetSync(const char* modeId, const char* rankMode) {
  if (RefuseOnAppThread("Tuvogame_GameRank_updateRankInfoNetSync")) return TUVOGAME_ERR_APP_THREAD;
  return Tuvogame_GameRank_updateRankInfoLocal(modeId, rankMode);
}

int Tuvogame_GameRank_submitRankScoreSync(const char* modeId, const char* score) {
  if (RefuseOnAppThread("Tuvogame_GameRank_submitRankScoreSync")) return TUVOGAME_ERR_APP_THREAD;
  std::string mode = Str(modeId);
  std::optional<double> value = Number(Str(score));
  // The number serves only as a check; what gets stored is the submitted text itself.
  if (!value) return TUVOGAME_ERR_FAILED;
  bool ok = Store::Get().Transaction([&] {
    EnsurePlayer(mode);
    // Without the roll, last week's best could keep a lower score of this week from counting.
    RollWeek(mode);
    // A missing best takes the new score; otherwise only a strictly higher one replaces it. The
    // comparison is numeric: with best "90", a submitted "100" is stored because 90 < 100,
    // although it sorts lower as text.
    const std::string best = " WHEN %s IS NULL OR CAST(%s AS REAL) < CAST(?1 AS REAL) THEN ?1 ELSE %s END";
    auto when = [&](const char* column) {
      std::string text = best;
      // Puts the column name in each placeholder. The loop ends because the column names contain
      // no "%s" themselves.
      for (size_t at; (at = text.find("%s")) != std::string::npos;) text.replace(at, 2, column);
      return std::string("CASE") + text;
    };
    return Store::Get().Exec("UPDATE players SET score_all = " + when("score_all") + ", score_week = " + when("score_week") +
                                 " WHERE mode = ?2 AND user_id = ?3",
                             {Str(score), mode, DeviceUserId()});
  });
  // A score that does not beat the best still answers OK, since the update then writes the old
  // values back.
  return ok ? TUVOGAME_OK : TUVOGAME_ERR_STORAGE;
}

void Tuvogame_GameRank_getRankInfo(const char* modeId, const char* rankMode, TuvoRankItem** items, int* count) {
  // Cleared first, so that each early return leaves null and 0, which cleanup accepts.
  if (items) *items = nullptr;
  if (count) *count = 0;
  if (!items || !count) return;
  auto rows = Ranking(Str(modeId), rankMode);
  if (rows.empty()) return;
  // One record is already inside RankBlock, hence size - 1, which would wrap around for an empty
  // list. With 64-bit pointers and long, three rows take 56 + 2 * 48 = 152 bytes.
  auto* block = static_cast<RankBlock*>(std::calloc(1, sizeof(RankBlock) + (rows.size() - 1) * sizeof(TuvoRankItem)));
  if (!block) return;
  block->count = static_cast<long>(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    TuvoRankItem& item = block->items[i];
    // The rank is the position counted from 1, so tied players get different ranks.
    item.rankId = static_cast<int>(i + 1);
    item.userId = Dup(row[0].value_or(""));
    item.userName = Dup(row[1].value_or(""));
    item.sex = std::atoi(row[2].value_or("0").c_str());
    item.headImgUrl = Dup(row[3].value_or(""));
    item.score = Dup(row[4].value_or(""));
  }
  *items = block->items;
  *count = static_cast<int>(rows.size());
}

void Tuvogame_GameRank_cleanupRankInfo(TuvoRankItem** items) {
  if (!items || !*items) return;
  // Steps back from the array to the block that calloc returned. This works only for the very
  // pointer getRankInfo handed out, not for one moved along the list.
  auto* block = reinterpret_cast<RankBlock*>(reinterpret_cast<char*>(*items) - offsetof(RankBlock, items));
  for (long i = 0; i < block->count; ++i) {
    TuvoRankItem& item = block->items[i];
    for (const char* text : {item.userId, item.userName, item.headImgUrl, item.score}) std::free(const_cast<char*>(text));
  }
  std::free(block);
  *items = nullptr;
}

int Tuvogame_GameRank_getSelfRankId(const char* modeId, const char* rankMode) {
  auto rows = Ranking(Str(modeId), rankMode);
  std::string self = DeviceUserId();
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i][0] == self) return static_cast<int>(i + 1);
  // Ranks start at 1, so 0 means the player has no score in this ranking.
  return 0;
}

void Tuvogame_GameRank_getSelfRankScore(const char* modeId, const char* rankMode, char* buf, int size) {
  std::string mode = Str(modeId);
  RollWeek(mode);
  auto rows = Store::Get().Query("SELECT " + ScoreColumn(rankMode) + " FROM players WHERE mode = ? AND user_id = ?",
                                 {mode, DeviceUserId()});
  // A missing player and a NULL score both come out as an empty string.
  WriteOut(buf, size, rows.empty() ? "" : rows[0][0].value_or(""));
}

void Tuvogame_GameRank_setDefaultUserInfo(const char* modeId, TuvoCMap userInfo) { ApplyUserInfo(Str(modeId), userInfo, true); }

int Tuvogame_GameRank_submitUserInfoSync(const char* modeId, TuvoCMap userInfo) {
  if (RefuseOnAppThread("Tuvogame_GameRank_submitUserInfoSync")) return TUVOGAME_ERR_APP_THREAD;
  ApplyUserInfo(Str(modeId), userInfo, false);
  return TUVOGAME_OK;
}

void Tuvogame_GameRank_getSelfInfo(const char* modeId, TuvoUserInfo** info) {
  if (!info) return;
  std::string mode = Str(modeId);
  EnsurePlayer(mode);
  RollWeek(mode);
  auto rows = Store::Get().Query(
      "SELECT user_id, user_name, sex, head, score_week, score_all FROM players WHERE mode = ? AND user_id = ?",
      {mode, DeviceUserId()});
  auto* record = static_cast<TuvoUserInfo*>(std::calloc(1, sizeof(TuvoUserInfo)));
  if (!record) {
    *info = nullptr;
    return;
  }
  // The stand-by row covers a query that returned nothing, for instance when the store cannot be
  // opened. Its fields must follow the order of the SELECT.
  Store::Row row = rows.empty() ? Store::Row{DeviceUserId(), "", "0", "", std::nullopt, std::nullopt} : rows[0];
  record->userId = Dup(row[0].value_or(""));
  record->userName = Dup(row[1].value_or(""));
  record->sex = std::atoi(row[2].value_or("0").c_str());
  record->headImgUrl = Dup(row[3].value_or(""));
  record->score_week = Dup(row[4].value_or(""));
  record->score_all = Dup(row[5].value_or(""));
  *info = record;
}

void Tuvogame_GameRank_cleanupUserInfo(TuvoUserInfo** info) {
  if (!info || !*info) return;
  TuvoUserInfo* record = *info;
  // Each string is its own allocation and has to go before the record that points to it.
  for (const char* text : {record->userId, record->userName, record->headImgUrl, record->score_week, record->score_all})
    std::free(const_cast<char*>(text));
  std::free(record);
  *info = nullptr;
}

void Tuvogame_GameRank_setDefaultGoodsNum(const char* modeId, int goodsId, int goodsNum) {
  // Defaults have their own table, so changing one leaves a number the player already holds
  // untouched.
  Store::Get().Exec(
      "INSERT INTO goods_default(mode, goods_id, num) VALUES(?, ?, ?) ON CONFLICT(mode, goods_id) DO UPDATE SET num = excluded.num",
      {Str(modeId), std::to_string(goodsId), std::to_string(goodsNum)});
}

int Tuvogame_GameRank_getSelfGoods(const char* modeId, int goodsId, int defNum) { return Goods(Str(modeId), goodsId, defNum); }

void Tuvogame_GameRank_setSelfGoods(const char* modeId, int goodsId, int goodsNum) { SetGoods(Str(modeId), goodsId, goodsNum); }

void Tuvogame_GameRank_addSelfGoods(const char* modeId, int goodsId, int goodsNum, int defNum) {
  std::string mode = Str(modeId);
  // Reading and writing in one transaction keeps another writer from slipping in between. Without
  // an own row the sum starts from the default: 5 plus 2 stores 7, and that row counts from then
  // on.
  Store::Get().Transaction([&] { return SetGoods(mode, goodsId, Goods(mode, goodsId, defNum) + goodsNum); });
}

int Tuvogame_GameRank_useSelfGoods(const char* modeId, int goodsId, int goodsNum, int defNum) {
  std::string mode = Str(modeId);
  // A negative amount would raise the stock: 4 - (-3) = 7.
  if (goodsNum < 0) return 0;
  bool used = Store::Get().Transaction([&] {
    int have = Goods(mode, goodsId, defNum);
    // Having 2 and asking for 3 returns false, which rolls back and leaves the 2 in place.
    return have >= goodsNum && SetGoods(mode, goodsId, have - goodsNum);
  });
  return used ? 1 : 0;
}

}  // extern "C"
