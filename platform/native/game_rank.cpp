/*
 * Bridges rankings, the player's own record and goods counts to the native library. Reads copy the
 * library's C records into structs that own their strings, then give the records back. Updates and
 * submissions look up their native function on the calling thread and pass the blocking call to
 * RunOnWorker with the caller's callback. The goods calls and the other short queries go straight
 * through on the calling thread.
 */
#include "platform/native/game_rank.h"

#include <cstddef>

#include "platform/native/cmap.h"
#include "platform/native/sdk_library.h"
#include "platform/native/tuvo_utils.h"
#include "platform/native/worker_call.h"

namespace tuvogame {

// The records the library hands out, in its C layout (64-bit addresses).
static_assert(sizeof(void*) != 8 || sizeof(TuvoRankItem) == 48, "rank item record is 48 bytes");
// These checks stop the build if a record's layout drifts from what the library writes. The first
// field sits at 0 on any platform; the other offsets are checked only where pointers take 8 bytes.
// There an int is padded up to the next pointer: rankId fills 0 to 3 and userId starts at 8.
static_assert(offsetof(TuvoRankItem, rankId) == 0);
static_assert(sizeof(void*) != 8 || offsetof(TuvoRankItem, userId) == 8);
static_assert(sizeof(void*) != 8 || offsetof(TuvoRankItem, userName) == 16);
static_assert(sizeof(void*) != 8 || offsetof(TuvoRankItem, sex) == 24);
static_assert(sizeof(void*) != 8 || offsetof(TuvoRankItem, headImgUrl) == 32);
static_assert(sizeof(void*) != 8 || offsetof(TuvoRankItem, score) == 40);
static_assert(sizeof(void*) != 8 || sizeof(TuvoUserInfo) == 48, "user record is 48 bytes");
static_assert(offsetof(TuvoUserInfo, userId) == 0);
static_assert(sizeof(void*) != 8 || offsetof(TuvoUserInfo, userName) == 8);
static_assert(sizeof(void*) != 8 || offsetof(TuvoUserInfo, sex) == 16);
static_assert(sizeof(void*) != 8 || offsetof(TuvoUserInfo, headImgUrl) == 24);
static_assert(sizeof(void*) != 8 || offsetof(TuvoUserInfo, score_week) == 32);
static_assert(sizeof(void*) != 8 || offsetof(TuvoUserInfo, score_all) == 40);

namespace {

// Only the name, sex and image are sent; the user id and the two scores in info are ignored.
std::vector<std::pair<std::string, std::string>> UserInfoPairs(const UserInfo& info) {
  return {{"user_name", info.userName}, {"user_sex", std::to_string(info.sex)}, {"user_image", info.headImgUrl}};
}

// Each text is copied into the item, so the result stays valid after the library's array is
// cleaned up.
RankItem ReadRankItem(const void* address) {
  const auto* record = static_cast<const TuvoRankItem*>(address);
  return RankItem{record->rankId,
                  TuvoUtils::FromNative(record->userId),
                  TuvoUtils::FromNative(record->userName),
                  record->sex,
                  TuvoUtils::FromNative(record->headImgUrl),
                  TuvoUtils::FromNative(record->score)};
}

}  // namespace

// The local update runs first, on the calling thread, and only the network part goes to the
// worker. The lambda captures both strings by value, because the caller's references may be gone
// by the time it runs.
void GameRank::updateRankInfo(const std::string& mode_id, const std::string& rank_mode, RetCallback callback) {
  TUVO_NATIVE(Tuvogame_GameRank_updateRankInfoLocal)(mode_id.c_str(), rank_mode.c_str());
  auto* sync = TUVO_NATIVE(Tuvogame_GameRank_updateRankInfoNetSync).Get();
  RunOnWorker([sync, mode_id, rank_mode] { return sync(mode_id.c_str(), rank_mode.c_str()); }, std::move(callback));
}

void GameRank::submitRankScore(const std::string& mode_id, const std::string& score, RetCallback callback) {
  auto* sync = TUVO_NATIVE(Tuvogame_GameRank_submitRankScoreSync).Get();
  RunOnWorker([sync, mode_id, score] { return sync(mode_id.c_str(), score.c_str()); }, std::move(callback));
}

std::optional<std::vector<RankItem>> GameRank::getRankInfo(const std::string& mode_id, const std::string& rank_mode) {
  TuvoRankItem* items = nullptr;
  int count = 0;
  TUVO_NATIVE(Tuvogame_GameRank_getRankInfo)(mode_id.c_str(), rank_mode.c_str(), &items, &count);
  // With no items the function returns here, before the cleanup call, and the caller sees
  // "nothing" instead of an empty list.
  if (count <= 0) return std::nullopt;
  std::vector<RankItem> list;
  try {
    // Records lie back to back, so with 48-byte items the third one (i = 2) starts 96 bytes into
    // the array.
    for (int i = 0; i < count; ++i)
      list.push_back(ReadRankItem(TuvoUtils::IntPtrOffset(items, static_cast<std::ptrdiff_t>(i) * sizeof(TuvoRankItem))));
  } catch (const std::exception&) {
    return list;  // what was read so far; the library keeps its array
  }
  // Must follow the loop, as the items are read directly from the library's memory.
  TUVO_NATIVE(Tuvogame_GameRank_cleanupRankInfo)(&items);
  return list;
}

int GameRank::getSelfRankId(const std::string& mode_id, const std::string& rank_mode) {
  return TUVO_NATIVE(Tuvogame_GameRank_getSelfRankId)(mode_id.c_str(), rank_mode.c_str());
}

std::string GameRank::getSelfRankScore(const std::string& mode_id, const std::string& rank_mode) {
  // The lambda adapts the four-argument native call to the buffer and size that ReadBuffer
  // supplies; the score text has to fit in 32 bytes.
  return TuvoUtils::ReadBuffer<32>(
      [&](char* b, int n) { TUVO_NATIVE(Tuvogame_GameRank_getSelfRankScore)(mode_id.c_str(), rank_mode.c_str(), b, n); });
}

void GameRank::setDefaultUserInfo(const std::string& mode_id, const UserInfo& info) {
  // The map is a local so that its handle outlives the native call below.
  CMap map(UserInfoPairs(info));
  TUVO_NATIVE(Tuvogame_GameRank_setDefaultUserInfo)(mode_id.c_str(), map.handle());
}

UserInfo GameRank::getSelfInfo(const std::string& mode_id) {
  TuvoUserInfo* record = nullptr;
  TUVO_NATIVE(Tuvogame_GameRank_getSelfInfo)(mode_id.c_str(), &record);
  if (!record) return UserInfo{};
  UserInfo info{TuvoUtils::FromNative(record->userId),     TuvoUtils::FromNative(record->userName), record->sex,
                TuvoUtils::FromNative(record->headImgUrl), TuvoUtils::FromNative(record->score_week),
                TuvoUtils::FromNative(record->score_all)};
  // The record goes back only after its fields have been copied into info.
  TUVO_NATIVE(Tuvogame_GameRank_cleanupUserInfo)(&record);
  return info;
}

void GameRank::submitUserInfo(const std::string& mode_id, const UserInfo& info, RetCallback callback) {
  // The map is made, used and released on the worker, beside the blocking call.
  const auto& makeMap = TUVO_NATIVE(tuvogame_cmap_init_str_str);
  // The result is dropped on purpose: the lookup is done here so that a missing function surfaces
  // in the caller, before any worker starts.
  makeMap.Get();
  auto* sync = TUVO_NATIVE(Tuvogame_GameRank_submitUserInfoSync).Get();
  RunOnWorker(
      [sync, mode_id, info] {
        // Built from the captured copy of info, and kept alive until the blocking call has
        // returned.
        CMap map(UserInfoPairs(info));
        return sync(mode_id.c_str(), map.handle());
      },
      std::move(callback));
}

void GameRank::setDefaultGoodsNum(const std::string& mode_id, int goodsId, int goodsNum) {
  TUVO_NATIVE(Tuvogame_GameRank_setDefaultGoodsNum)(mode_id.c_str(), goodsId, goodsNum);
}
int GameRank::getSelfGoods(const std::string& mode_id, int goodsId, int defNum) {
  return TUVO_NATIVE(Tuvogame_GameRank_getSelfGoods)(mode_id.c_str(), goodsId, defNum);
}
void GameRank::setSelfGoods(const std::string& mode_id, int goodsId, int goodsNum) {
  TUVO_NATIVE(Tuvogame_GameRank_setSelfGoods)(mode_id.c_str(), goodsId, goodsNum);
}
void GameRank::addSelfGoods(const std::string& mode_id, int goodsId, int goodsNum, int defNum) {
  TUVO_NATIVE(Tuvogame_GameRank_addSelfGoods)(mode_id.c_str(), goodsId, goodsNum, defNum);
}
// Any nonzero answer from the library counts as success.
bool GameRank::useSelfGoods(const std::string& mode_id, int goodsId, int goodsNum, int defNum) {
  return TUVO_NATIVE(Tuvogame_GameRank_useSelfGoods)(mode_id.c_str(), goodsId, goodsNum, defNum) != 0;
}

}  // namespace tuvogame
