/*
 * Posts JSON to the rankings server and keeps the player's identity and the latest rank lists in
 * one process-wide object. SetMono and SetPath come first, then login: rank and upload calls need
 * a user_Id above 0, which a login answer or SetUserID provides. Each request checks its
 * preconditions, builds a record and hands it to Post, which either fails it at once when offline
 * or sends it through NetMono. A refused request calls back before the method returns, so callers
 * must be ready for that.
 */
#include "network/rankings_singleton.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/settings_store.h"
#include "network/answer_check.h"
#include "network/net_mono.h"

namespace Network {

using engine::Log;

namespace {
// Renaming this key would orphan the stored alias, and the player would log in under a newly made
// one.
constexpr const char* kAliasKey = "UnrealUid";
constexpr const char* kAvatarKey = "PlayerAvatar";

std::string Text(const std::optional<std::string>& text) { return text.value_or(""); }
}  // namespace

RankingsSingleton& RankingsSingleton::Instance() {
  static RankingsSingleton instance;
  return instance;
}

// source and game are left alone because nothing here changes them after construction.
void RankingsSingleton::Reset() {
  mono.Reset();
  m_Path.clear();
  source_id.reset();
  user_name.reset();
  user_Id = 0;
  user_image.clear();
  m_Data1.reset();
  m_Data2.reset();
  toast_ = nullptr;
}

// Replaces source_id with the alias, so an account id must be given through SetSourceID after this
// call.
void RankingsSingleton::SetMono(NetMono* netMono) {
  mono = netMono;
  source_id = CreateUnreal();
}

void RankingsSingleton::SetPath(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  m_Path = std::move(path);
}

void RankingsSingleton::Toast(const std::string& text) const {
  if (toast_) toast_(text);
  else Log::Info("Toast: " + text);
}

// Reads the stored alias first, so the same one is reused on later calls. A new alias is six fixed
// parts, each followed by a two-digit number, then "sf", for example
// "Tuvoz12kk34bd56alki78soie90las11sf". Either way source_id is overwritten too.
std::string RankingsSingleton::CreateUnreal() {
  std::string alias = engine::SettingsStore::Get().GetString(kAliasKey);
  if (alias.empty()) {
    static const char* const kParts[] = {"Tuvoz", "kk", "bd", "alki", "soie", "las"};
    for (const char* part : kParts) alias += part + std::to_string(engine::Random::Global().Range(10, 99));
    alias += "sf";
    Log::Info("假唯一被别号:" + alias);
    engine::SettingsStore::Get().SetString(kAliasKey, alias);
  }
  source_id = alias;
  return alias;
}

// The caller must have checked mono, which is used here without a test. The empty path is handled
// here, so callers need not check for offline themselves.
void RankingsSingleton::Post(const std::string& url, const std::string& body, const std::string& op,
                             std::function<void(const std::string&)> answer, std::function<void()> failed) {
  if (m_Path.empty()) {
    Log::Info("RankingsSingleton offline: no rankings server is set");
    if (failed) failed();
    return;
  }
  // The lambdas own op, answer and failed, because they can run long after Post has returned and
  // its reference parameters are gone.
  mono->StartPostData(
      url, body,
      [op, answer = std::move(answer)](const std::string& text) {
        Log::Info("开始请求__" + op + "返回内容:" + text);
        answer(text);
      },
      [failed = std::move(failed)](const std::string&) {
        // The error text is dropped because ReportFailure has already logged it.
        if (failed) failed();
      });
}

// tag is captured as a bare pointer and read when the answer arrives, so it must be a string
// literal or otherwise outlive the request.
template <class Answer>
void RankingsSingleton::PostForCode(const std::string& url, const std::string& body, const std::string& op,
                                    const char* tag, DoneCallback done) {
  Post(
      url, body, op,
      [tag, done](const std::string& text) {
        const bool ok = CheckAnswer<Answer>(text, tag).has_value();
        if (done) done(ok);
      },
      [done] {
        if (done) done(false);
      });
}

void RankingsSingleton::BeginNetwordLogin(DoneCallback done) {
  Log::Info("开始请求__NetwordLogin");
  // Only mono is needed here; user_Id is not tested because login is what supplies it.
  if (!mono) {
    Log::Info("RankingsSingleton __NetwordLogin mono is null");
    if (done) done(false);
    return;
  }
  const std::string url = m_Path + "/users/login_by_source_id_0";
  Log::Info("开始请求__NetwordLogin,地址:" + url);
  const std::string body = engine::json::ToJson(RankingsLoginStruct{source, source_id, game});
  Log::Info("请求__NetwordLogin参数,source:" + source + "      source_id" + Text(source_id) + "       game:" + game);
  Log::Info("请求__NetwordLogin,Json:" + body);
  Post(
      url, body, "NetwordLogin",
      [this, done](const std::string& text) {
        std::optional<UserInfo> info = CheckAnswer<UserInfo>(text, "__RankingsLoginCallBackHandle,Code");
        // State is updated before done runs, so done can already read the new user id and name.
        // With a failed check or missing data, nothing changes and done gets false.
        NetWordLogin(info);
        if (done) done(info && info->data);
      },
      [done] {
        if (done) done(false);
      });
}

void RankingsSingleton::NetWordLogin(const std::optional<UserInfo>& info) {
  if (!info || !info->data) return;
  Log::Info("看下内容,code:" + std::to_string(info->code));
  Log::Info("看下内容,user_id:" + std::to_string(info->data->user_id));
  user_Id = info->data->user_id;
  user_name = info->data->user_name;
  // The avatar comes from the local settings, not from the answer's user_image: a stored 3 gives
  // "3".
  user_image = std::to_string(engine::SettingsStore::Get().GetInt(kAvatarKey));
}

void RankingsSingleton::RankRequest(int32_t type, RankCallback callback) {
  Log::Info("开始请求__RankRequest");
  // This refusal calls back without a toast, while a failure after this point, being offline
  // included, goes through noAnswer and shows one.
  if (user_Id <= 0 || !mono) {
    Log::Info("RankingsSingleton __RankRequest mono is null user_Id:" + std::to_string(user_Id));
    if (callback) callback(std::nullopt);
    return;
  }
  const std::string url = m_Path + "/rank/hnoet";
  Log::Info("开始请求__RankRequest,地址:" + url);
  const std::string body = engine::json::ToJson(RankRequestData{user_Id, 0, 99, type});
  Log::Info("请求__RankRequest参数,source:" + source + "      source_id" + Text(source_id) + "       game:" + game);
  Log::Info("请求__RankRequest,Json:" + body);
  auto noAnswer = [this, callback] {
    Toast("数据获取异常");
    if (callback) callback(std::nullopt);
  };
  Post(
      url, body, "RankRequest",
      [this, type, callback, noAnswer](const std::string& text) {
        std::optional<RankBackData> list = CheckAnswer<RankBackData>(text, "__RankingsRequestCallBackHandle,Code");
        if (!list) {
          noAnswer();
          return;
        }
        // Stored before the callback, which can therefore read Data1 or Data2. Types other than 0
        // and 1 reach only the callback, and a failed request leaves the previous list in place.
        if (type == 0) m_Data2 = list;
        else if (type == 1) m_Data1 = list;
        if (callback) callback(list);
      },
      noAnswer);
}

void RankingsSingleton::SubmitScore(int32_t score, int32_t type, DoneCallback done) {
  Log::Info("__SubmitScore");
  if (user_Id <= 0 || !mono) {
    Log::Info("RankingsSingleton __SubmitScore mono is null user_Id:" + std::to_string(user_Id));
    if (done) done(false);
    return;
  }
  const std::string url = m_Path + "/upload_game_score/hnoet";
  Log::Info("开始请求__SubmitScore,地址:" + url);
  // The record's order is user, type, score, the reverse of the parameters: SubmitScore(500, 1)
  // for user 7 builds {7, 1, 500}. Both are int32_t, so the compiler would not notice a swap.
  const std::string body = engine::json::ToJson(SubmitRankScore{user_Id, type, score});
  Log::Info("请求__SubmitScore参数,user_Id:" + std::to_string(user_Id) + "      type" + std::to_string(type) +
            "       score:" + std::to_string(score));
  Log::Info("请求__SubmitScore,Json:" + body);
  PostForCode<SubmitRankScoreResule>(url, body, "SubmitScore", "__SubmitScoreCallBackHandle,Code", std::move(done));
}

void RankingsSingleton::SubmitBase(int32_t index, DoneCallback done) {
  Log::Info("__SubmitBase");
  // The upload carries name and avatar together, so a known name is required. The presence test
  // must precede the dereference.
  if (!mono || user_Id <= 0 || !user_name || user_name->empty()) {
    Log::Info("RankingsSingleton __SubmitBase mono is null user_Id:" + std::to_string(user_Id) +
              " user_name:" + Text(user_name));
    if (done) done(false);
    return;
  }
  SendBaseInfo(SubmitBaseInfo{user_Id, user_name, std::nullopt, std::to_string(index), 0}, std::to_string(index),
               std::move(done));
}

void RankingsSingleton::SubmitName(const std::string& name, DoneCallback done) {
  Log::Info("__SubmitBase");
  // The name comes from the argument, so this works even when login brought no name.
  if (!mono || user_Id <= 0 || name.empty()) {
    Log::Info("RankingsSingleton __SubmitBase mono is null user_Id:" + std::to_string(user_Id) +
              " user_name:" + Text(user_name));
    if (done) done(false);
    return;
  }
  SendBaseInfo(SubmitBaseInfo{user_Id, name, std::nullopt, user_image, 0}, user_image, std::move(done));
}

// Shared end of SubmitBase and SubmitName, which must have checked mono and user_Id. shownImage
// goes only into the log line; what is sent comes from info.
void RankingsSingleton::SendBaseInfo(const SubmitBaseInfo& info, const std::string& shownImage, DoneCallback done) {
  const std::string url = m_Path + "/users/improve_user_baseI_info_0";
  Log::Info("开始请求__SubmitBase,地址:" + url);
  const std::string body = engine::json::ToJson(info);
  Log::Info("请求__SubmitBase参数,user_Id:" + std::to_string(user_Id) + "      type" + shownImage + "       score:");
  Log::Info("请求__SubmitBase,Json:" + body);
  PostForCode<SubmitBaseInfoResule>(url, body, "SubmitBase", "SubmitBaseInfoResule,Code", std::move(done));
}

}  // namespace Network
