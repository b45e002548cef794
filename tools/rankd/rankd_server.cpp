/*
 * Turns HTTP requests into RankStore calls and answers them with a JSON object of code, msg and
 * data. The constructor sets up the httplib server and its routes; after that Bind must succeed
 * before Listen, which blocks until another thread calls Stop or the loop ends. A route passes the
 * body or one query value to a handler, which checks it, calls the store and returns the answer
 * text. Handlers refuse input by throwing BadRequest, which the wrapper in Routes turns into an
 * answer. They can run at once on several worker threads, sharing the store and the options, which
 * they only read.
 */
#include "tools/rankd/rankd_server.h"

#include <httplib.h>

#include <charconv>
#include <iostream>

#include <nlohmann/json.hpp>

#include "engine/assets/md5.h"
#include "tools/rankd/request_fields.h"

namespace rankd {

namespace {

using Json = nlohmann::ordered_json;

// Held as int64_t so that a value just past the limit, such as 2147483648, is compared as it is
// and not wrapped.
constexpr int64_t kInt32Max = 2147483647;
constexpr int kRankTypes = 8;  // rank types 0..7 are separate boards

Json Text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// Keys leave in the order they are set, as Json is ordered_json. dump throws on text that is not
// valid UTF-8, which inside a handler ends as a server error.
std::string Answer(int code, const std::string& msg, Json data = nullptr) {
  Json out;
  out["code"] = code;
  out["msg"] = msg;
  out["data"] = std::move(data);
  return out.dump();
}

Json PlayerData(const Player& p) {
  Json d;
  d["user_id"] = p.user_id;
  d["is_new"] = p.is_new;
  d["user_name"] = Text(p.user_name);
  d["user_sex"] = p.user_sex;
  d["user_phone"] = Text(p.user_phone);
  d["user_image"] = Text(p.user_image);
  // Player holds nothing for these keys, so they go out as fixed 0 or null, as do the week, share
  // and day values below.
  d["user_level"] = 0;
  d["user_gate_all"] = 0;
  d["user_upgrade_exp"] = 0;
  d["user_now_exp"] = 0;
  d["user_gold"] = 0;
  d["user_diamonds"] = 0;
  d["user_props"] = nullptr;
  d["user_skins"] = nullptr;
  d["max_score"] = p.max_score;
  d["week_max_score"] = 0;
  d["daily_share_time"] = 0;
  d["day_max_score"] = 0;
  return d;
}

Json EntryData(const RankEntry& e) {
  Json d;
  d["rank"] = e.rank;
  d["user_id"] = e.user_id;
  d["user_name"] = Text(e.user_name);
  d["user_sex"] = e.user_sex;
  d["user_image"] = Text(e.user_image);
  d["rank_score"] = e.rank_score;
  return d;
}

// A user id given as a query value: a positive decimal int32.
int64_t QueryUserId(const std::string& text, const char* name) {
  int64_t value = 0;
  // from_chars stops at the first character that is no digit, so the end pointer must be checked:
  // "12a" gives 12 but stops early and is refused. "-5" parses whole and fails the lower bound; a
  // number too big for int64_t sets ec.
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || value < 1 || value > kInt32Max)
    throw BadRequest(kBadValue, std::string(name) + ": a user id (1 to 2147483647) is required");
  return value;
}

// Compares without stopping at the first difference, so timing tells nothing of the sign.
bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // A differing byte leaves bits in diff that later bytes cannot clear. Letter case counts, so a
  // sign with its hex letters in the other case does not match.
  unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

RankdServer::RankdServer(RankStore& store, ServerOptions options)
    : store_(store), options_(std::move(options)), http_(std::make_unique<httplib::Server>()) {
  // The options parameter has been moved from by now, so options_ is read. The count is copied
  // into the lambda because httplib calls it later, when listening starts.
  const int threads = options_.threads > 0 ? options_.threads : 1;
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  http_->set_payload_max_length(options_.maxBodyBytes);
  http_->set_tcp_nodelay(true);  // answers are small; waiting to fill a packet only adds latency
  http_->set_read_timeout(5, 0);
  http_->set_write_timeout(5, 0);
  // An idle connection closes after a second: a stopping server waits for open ones.
  http_->set_keep_alive_timeout(1);
  Routes();
}

RankdServer::~RankdServer() { Stop(); }

// Gives the port in use, so a caller passing 0 learns which one was picked, or -1 on failure.
int RankdServer::Bind(const std::string& host, int port) {
  if (port == 0) return http_->bind_to_any_port(host);
  return http_->bind_to_port(host, port) ? port : -1;
}

void RankdServer::Listen() { http_->listen_after_bind(); }
void RankdServer::Stop() {
  // The check makes a call before or after the listen loop do nothing, so the destructor can call
  // it in either case.
  if (http_->is_running()) http_->stop();
}

void RankdServer::Routes() {
  // Every handler answers JSON; a bad input or a store failure becomes its code.
  auto json = [this](std::string (RankdServer::*handler)(const std::string&), bool fromQuery, const char* param) {
    // The captures are copies because the arguments of json are gone once Routes returns, while
    // httplib keeps the handler. A missing query value arrives as an empty string, which
    // QueryUserId refuses.
    return [this, handler, fromQuery, param](const httplib::Request& req, httplib::Response& res) {
      std::string answer;
      try {
        answer = (this->*handler)(fromQuery ? req.get_param_value(param) : req.body);
      } catch (const BadRequest& e) {
        answer = Answer(e.Code(), e.what());
      } catch (const std::exception& e) {
        std::cerr << "quillo-rankd: " << req.path << ": " << e.what() << "\n";
        answer = Answer(kServerError, "server error");
      }
      res.set_content(answer, "application/json;charset=utf-8");
    };
  };
  const std::string game = "/" + options_.game;
  http_->Post("/users/login_by_source_id_0", json(&RankdServer::Login, false, nullptr));
  http_->Post("/rank" + game, json(&RankdServer::Rank, false, nullptr));
  http_->Post("/upload_game_score" + game, json(&RankdServer::UploadScore, false, nullptr));
  http_->Post("/users/improve_user_baseI_info_0", json(&RankdServer::ImproveBaseInfo, false, nullptr));
  http_->Get("/login/get_wx_login_user_msg", json(&RankdServer::BonusProfile, true, "user_id"));
  http_->Post("/api/wechat/take_bonus", json(&RankdServer::TakeBonus, false, nullptr));
  http_->Get("/api/wechat/take_bonus/delete", json(&RankdServer::DeleteBonus, true, "userId"));
  if (!options_.publicDir.empty()) http_->set_mount_point("/public", options_.publicDir);
  // httplib calls this for statuses of 400 and above. The wrapper sets no status, so a refused
  // request goes out as 200 and a client must read its code.
  http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.status == 404) res.set_content(Answer(kUnknownPath, "unknown path"), "application/json;charset=utf-8");
    else if (res.status == 413) res.set_content(Answer(kBadBody, "body too large"), "application/json;charset=utf-8");
  });
}

std::string RankdServer::Login(const std::string& body) {
  RequestFields f(body);
  const std::string source = f.Text("source", 1, 16);
  const std::string sourceId = f.Text("source_id", 1, 128);
  const std::string game = f.Text("game", 1, 32);
  // Checked before the store is called, so a login for another game creates no player.
  if (game != options_.game) throw BadRequest(kBadValue, "game: this server serves " + options_.game);
  return Answer(kOk, "ok", PlayerData(store_.Login(source, sourceId, game)));
}

std::string RankdServer::Rank(const std::string& body) {
  RequestFields f(body);
  const int64_t user = f.Int("user_id", 1, kInt32Max);
  const int64_t start = f.Int("start_num", 0, 100000);
  // Both ends are inclusive, hence the minus 1: with a span of 50, start 100 allows an end from
  // 100 to 149. start is read first because it sets both bounds.
  const int64_t end = f.Int("end_num", start, start + options_.maxRankSpan - 1);
  const int64_t type = f.Int("rank_type", 0, kRankTypes - 1);
  std::optional<RankList> list = store_.List(user, type, start, end);
  if (!list) throw BadRequest(kNoUser, "no such user");
  Json group;
  group["all_rank"] = Json::array();
  for (const RankEntry& e : list->all_rank) group["all_rank"].push_back(EntryData(e));
  group["my_rank"] = EntryData(list->my_rank);
  return Answer(kOk, "ok", std::move(group));
}

std::string RankdServer::UploadScore(const std::string& body) {
  RequestFields f(body);
  const int64_t user = f.Int("user_id", 1, kInt32Max);
  const int64_t type = f.Int("rank_type", 0, kRankTypes - 1);
  const int64_t score = f.Int("score", 0, kInt32Max);
  if (!store_.SubmitScore(user, type, score)) throw BadRequest(kNoUser, "no such user");
  return Answer(kOk, "ok", "ok");
}

std::string RankdServer::ImproveBaseInfo(const std::string& body) {
  RequestFields f(body);
  const int64_t user = f.Int("user_id", 1, kInt32Max);
  const std::string name = f.Text("user_name", 1, 32);
  const std::optional<std::string> phone = f.OptionalText("user_phone", 32);
  const std::optional<std::string> image = f.OptionalText("user_image", 8);
  // An empty text has no wrong character to find, so it needs its own test; "12" passes, "1a" does
  // not.
  if (image && (image->empty() || image->find_first_not_of("0123456789") != std::string::npos))
    throw BadRequest(kBadValue, "user_image: an avatar index in decimal is required");
  const int64_t sex = f.Int("user_sex", 0, 2);
  if (!store_.ImproveBaseInfo(user, name, phone, image, sex)) throw BadRequest(kNoUser, "no such user");
  return Answer(kOk, "ok", "ok");
}

std::string RankdServer::BonusProfile(const std::string& userId) {
  const int64_t user = QueryUserId(userId, "user_id");
  std::optional<Player> p = store_.Find(user);
  if (!p) throw BadRequest(kNoUser, "no such user");
  Json d;
  d["user_id"] = std::to_string(p->user_id);
  d["nick_name"] = Text(p->user_name);
  d["head_image"] = Text(p->user_image);
  d["share_code"] = "Q" + std::to_string(p->user_id);
  d["download_url"] = options_.downloadUrl;
  d["max_amount"] = p->max_amount;
  d["total_amount"] = p->total_amount;
  return Answer(kOk, "ok", std::move(d));
}

std::string RankdServer::TakeBonus(const std::string& body) {
  RequestFields f(body);
  const int64_t user = f.Int("user_id", 1, kInt32Max);
  const int64_t amount = f.Int("amount", 1, kInt32Max);
  const std::string sign = f.Text("sign", 32, 32);
  const bool isOpen = f.Bool("is_open");
  if (options_.signingPhrase.empty()) throw BadRequest(kNoPayouts, "payouts are not set up on this server");
  // The signed text is the amount, the user id and the phrase with nothing between, so 50 for user
  // 7 starts with "507". The sign is compared before the store is called, so a wrong one changes
  // no balance.
  const std::string expected = engine::Md5Hex(std::to_string(amount) + std::to_string(user) + options_.signingPhrase);
  if (!SameText(sign, expected)) throw BadRequest(kBadSign, "sign: does not match");
  // Refusals throw, so only a paid or reserved payout reaches the profile below, which is read
  // after the change.
  switch (store_.TakeBonus(user, amount, sign, isOpen)) {
    case PayoutOutcome::NoUser: throw BadRequest(kNoUser, "no such user");
    case PayoutOutcome::AboveLimit: throw BadRequest(kAboveLimit, "amount: above the largest single payout");
    case PayoutOutcome::AboveBalance: throw BadRequest(kAboveBalance, "amount: above the bonus balance");
    case PayoutOutcome::Replayed: throw BadRequest(kReplayed, "this payout was accepted before");
    case PayoutOutcome::Paid:
    case PayoutOutcome::Reserved: break;
  }
  return BonusProfile(std::to_string(user));
}

std::string RankdServer::DeleteBonus(const std::string& userId) {
  const int64_t user = QueryUserId(userId, "userId");
  // Looked up first so that an unknown user gets a different code from a known one with nothing to
  // cancel.
  if (!store_.Find(user)) throw BadRequest(kNoUser, "no such user");
  if (!store_.CancelPending(user)) throw BadRequest(kNothingPending, "no pending payout");
  return BonusProfile(userId);
}

}  // namespace rankd
