/*
 * Declares the structs exchanged with the rankings server and pairs each with a QUILLO_RECORD line
 * listing its fields for the JSON layer. The client fills request records and writes them as text;
 * answer text is parsed back into the answer records. A field added or renamed must be changed in
 * both the struct and its list. Each top-level answer has a code member, which CheckAnswer reads.
 */
#pragma once
// The rankings server's wire records: JSON objects whose members are the fields below, in
// this order. Texts never set are written as null.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace Network {

using OptText = std::optional<std::string>;

// Requests.
struct RankingsLoginStruct {
  OptText source;
  OptText source_id;
  OptText game;
};
QUILLO_RECORD(RankingsLoginStruct, source, source_id, game)

struct RankRequestData {
  int32_t user_id = 0;
  // RankRequest sends 0 and 99 for the first hundred places, so places count from 0 and the end is
  // included.
  int32_t start_num = 0;
  int32_t end_num = 0;
  int32_t rank_type = 0;
};
QUILLO_RECORD(RankRequestData, user_id, start_num, end_num, rank_type)

struct SubmitRankScore {
  int32_t user_id = 0;
  int32_t rank_type = 0;
  int32_t score = 0;
};
QUILLO_RECORD(SubmitRankScore, user_id, rank_type, score)

struct SubmitBaseInfo {
  int32_t user_id = 0;
  OptText user_name;
  OptText user_phone;
  // Carries an avatar index as decimal text, such as "3", not picture data.
  OptText user_image;
  int32_t user_sex = 0;
};
QUILLO_RECORD(SubmitBaseInfo, user_id, user_name, user_phone, user_image, user_sex)

// Answers.
struct Data {
  int32_t user_id = 0;
  bool is_new = false;
  OptText user_name;
  int32_t user_sex = 0;
  OptText user_phone;
  OptText user_image;
  int32_t user_level = 0;
  int32_t user_gate_all = 0;
  int32_t user_upgrade_exp = 0;
  int32_t user_now_exp = 0;
  int32_t user_gold = 0;
  int32_t user_diamonds = 0;
  OptText user_props;
  OptText user_skins;
  int32_t max_score = 0;
  int32_t week_max_score = 0;
  int32_t daily_share_time = 0;
  int32_t day_max_score = 0;
};
QUILLO_RECORD(Data, user_id, is_new, user_name, user_sex, user_phone, user_image, user_level, user_gate_all,
              user_upgrade_exp, user_now_exp, user_gold, user_diamonds, user_props, user_skins, max_score,
              week_max_score, daily_share_time, day_max_score)

struct UserInfo {
  int32_t code = 0;
  // Login succeeds only when this is present, even if code is 0.
  std::optional<Data> data;
};
QUILLO_RECORD(UserInfo, code, data)

struct RankUserData {
  int32_t rank = 0;
  int32_t user_id = 0;
  OptText user_name;
  int32_t user_sex = 0;
  OptText user_image;
  int32_t rank_score = 0;
};
QUILLO_RECORD(RankUserData, rank, user_id, user_name, user_sex, user_image, rank_score)

struct RankGroup {
  std::vector<RankUserData> all_rank;
  std::optional<RankUserData> my_rank;
};
QUILLO_RECORD(RankGroup, all_rank, my_rank)

struct RankBackData {
  int32_t code = 0;
  OptText msg;
  // CheckAnswer looks only at code, so a rank callback can receive a record without data and must
  // test for it.
  std::optional<RankGroup> data;
};
QUILLO_RECORD(RankBackData, code, msg, data)

struct SubmitRankScoreResule {
  int32_t code = 0;
  OptText msg;
  // Plain text here, not an object as in the login and rank answers; PostForCode ignores it and
  // passes on only success or failure.
  OptText data;
};
QUILLO_RECORD(SubmitRankScoreResule, code, msg, data)

struct SubmitBaseInfoResule {
  int32_t code = 0;
  OptText msg;
  OptText data;
};
QUILLO_RECORD(SubmitBaseInfoResule, code, msg, data)

}  // namespace Network
