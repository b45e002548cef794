#pragma once
// GameRank: rankings and per-player goods from the native SDK library. Lists and the own
// record are read from the library's memory in its C layout and handed back to it; the
// submit and update calls block, so they run on a worker thread and answer on the main
// thread (worker_call.h).
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tuvogame {

struct RankItem {
  int rankId = 0;
  std::string userId;
  std::string userName;
  int sex = 0;
  std::string headImgUrl;
  std::string score;
};

struct UserInfo {
  std::string userId;
  std::string userName;
  int sex = 0;
  std::string headImgUrl;
  std::string score_week;
  std::string score_all;
};

class GameRank {
 public:
  using RetCallback = std::function<void(int retcode)>;

  static void updateRankInfo(const std::string& mode_id, const std::string& rank_mode, RetCallback callback);
  static void submitRankScore(const std::string& mode_id, const std::string& score, RetCallback callback);
  // The list, or nothing (not an empty list) when the library reports no items.
  static std::optional<std::vector<RankItem>> getRankInfo(const std::string& mode_id, const std::string& rank_mode);
  static int getSelfRankId(const std::string& mode_id, const std::string& rank_mode);
  static std::string getSelfRankScore(const std::string& mode_id, const std::string& rank_mode);
  static void setDefaultUserInfo(const std::string& mode_id, const UserInfo& info);
  // The own record; an empty record when the library gives none.
  static UserInfo getSelfInfo(const std::string& mode_id);
  static void submitUserInfo(const std::string& mode_id, const UserInfo& info, RetCallback callback);
  static void setDefaultGoodsNum(const std::string& mode_id, int goodsId, int goodsNum);
  static int getSelfGoods(const std::string& mode_id, int goodsId, int defNum);
  static void setSelfGoods(const std::string& mode_id, int goodsId, int goodsNum);
  static void addSelfGoods(const std::string& mode_id, int goodsId, int goodsNum, int defNum);
  static bool useSelfGoods(const std::string& mode_id, int goodsId, int goodsNum, int defNum);
};

}  // namespace tuvogame
