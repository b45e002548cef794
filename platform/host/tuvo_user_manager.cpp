#include "platform/host/tuvo_user_manager.h"

#include <functional>

#include "engine/core/log.h"
#include "network/rankings_singleton.h"
#include "platform/host/login_records.h"
#include "platform/host/tuvo_game.h"
#include "platform/native/tuvo_games.h"
#include "platform/native/tuvo_thread.h"

namespace AndroidInvoke {

namespace {

using Step = void (TuvoUserManager::*)(int, const std::string&);
using FailStep = void (TuvoUserManager::*)(int, const std::string&, int);

// A host answer handed to the main thread, where the step runs.
LoginSuccess OnMain(TuvoUserManager* self, Step step) {
  return [self, step](int action, const std::string& json) {
    tuvogame::TuvoThread::post([self, step, action, json] { (self->*step)(action, json); });
  };
}
LoginFailure OnMain(TuvoUserManager* self, FailStep step) {
  return [self, step](int action, const std::string& json, int code) {
    tuvogame::TuvoThread::post([self, step, action, json, code] { (self->*step)(action, json, code); });
  };
}

// Reads an answer's JSON as a record and hands it to take: the JSON value null is no record
// (take is not called); text that is not JSON or not of the record's shape is an error line
// naming the step, and false.
template <class T, class Take>
bool Read(const char* step, const std::string& json, Take take) {
  T record;
  try {
    nlohmann::json value = nlohmann::json::parse(engine::json::StripBom(json));
    if (value.is_null()) return true;
    record = engine::json::FromJsonValue<T>(value);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("TuvoUserManager ") + step + ": the answer is not a record (" + e.what() +
                       "): " + json);
    return false;
  }
  take(record);
  return true;
}

std::string Text(const std::optional<std::string>& s) { return s.value_or(""); }

// A native SDK call; one that fails (the library is missing) is an error line and the
// default, so the step goes on as for an empty answer.
template <class F>
auto NativeCall(const char* what, F call) -> decltype(call()) {
  try {
    return call();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("TuvoUserManager ") + what + ": " + e.what());
    if constexpr (!std::is_void_v<decltype(call())>) return {};
  }
}

}  // namespace

void TuvoUserManager::BeginLogin() {
  tuvogame::TuvoThread::init();  // called on the main thread: the dispatcher learns it here
  TuvoGame::DoLogin(OnMain(this, &TuvoUserManager::LoginSuccess), OnMain(this, &TuvoUserManager::LoginFailure));
}

void TuvoUserManager::LoginFailure(int, const std::string&, int) { TuvoGame::ShowToast("LoginFailed"); }

void TuvoUserManager::LoginSuccess(int, const std::string&) {
  // Both requests go out at once; the login's own answer is not read.
  TuvoGame::DoGetTokenAndSsoid(OnMain(this, &TuvoUserManager::GetSsoidAndUidSuccess),
                               OnMain(this, &TuvoUserManager::GetTokenFailure));
  TuvoGame::DoGetUserInfo(OnMain(this, &TuvoUserManager::GetUserInfoSuccess),
                          OnMain(this, &TuvoUserManager::GetUserInfoFailure));
  engine::Log::Info("登录成功:");
}

void TuvoUserManager::GetSsoidAndUidSuccess(int, const std::string& json) {
  const bool read = Read<GetSsoidUid>("GetSsoidAndUidSuccess", json, [this](const GetSsoidUid& record) {
    ssoid = record.ssoid;
    Uid = record.uid;
    Network::RankingsSingleton::Instance().source_id = Uid;
  });
  if (!read) return;
  StartRankingsLogin();
}

void TuvoUserManager::StartRankingsLogin() {
  engine::Log::Info("__GetSsoidAndUidSuccess,ssoid:" + Text(ssoid) + "Uid:" + Text(Uid));
  Network::RankingsSingleton& rankings = Network::RankingsSingleton::Instance();
  rankings.BeginNetwordLogin();
  userName = rankings.user_name;  // what the client holds right after the login went out
}

void TuvoUserManager::GetTokenFailure(int, const std::string&, int code) {
  TuvoGame::ShowToast("Get Token Failure:" + std::to_string(code));
}

void TuvoUserManager::GetUserInfoSuccess(int, const std::string& json) {
  const bool read = Read<GetUserInfo>("GetUserInfoSuccess", json, [this](const GetUserInfo& record) {
    userName = record.userName;
    email = record.email;
    mobile = record.mobile;
  });
  if (!read) return;
  engine::Log::Info("GetUserInfoSuccess,userName:" + Text(userName) + "   email:" + Text(email) +
                    "     mobile:" + Text(mobile));
}

void TuvoUserManager::GetUserInfoFailure(int, const std::string&, int) { TuvoGame::ShowToast("Get UserInfo Failure"); }

void TuvoUserManager::GetToken() {
  TuvoGame::DoGetTokenAndSsoid(OnMain(this, &TuvoUserManager::GetTokenSuccess),
                               OnMain(this, &TuvoUserManager::GetTokenFailure));
}

void TuvoUserManager::GetTokenSuccess(int, const std::string& json) {
  const bool read = Read<GetTokenSsoid>("GetTokenSuccess", json, [this](const GetTokenSsoid& record) {
    token = record.token;
    ssoid = record.ssoid;
    channel = record.channel;
    adId = record.adId;
  });
  if (!read) return;
  // The token itself stays out of the log.
  engine::Log::Info("GetTokenSuccess,   ssoid:" + Text(ssoid) + "     channel:" + std::to_string(channel) +
                    "      adId:" + Text(adId));
}

void TuvoUserManager::LoginByDeviceUserId() {
  auto deviceUserId = [] { return NativeCall("getDeviceUserId", [] { return tuvogame::TuvoGames::getDeviceUserId(); }); };
  const std::string id = deviceUserId();
  if (id.empty()) {
    isGetUserIDSuccess = false;
    const std::string text = "网络原因未初始化成功,可稍后再获取";
    engine::Log::Info(text);
    NativeCall("showToast", [&] { tuvogame::TuvoGames::showToast(text); });
    return;
  }
  engine::Log::Info("获取唯一标识码成功,开始登录游戏:" + id);
  isGetUserIDSuccess = true;
  ssoid = deviceUserId();
  Uid = ssoid;
  Network::RankingsSingleton::Instance().source_id = ssoid;
  StartRankingsLogin();
}

}  // namespace AndroidInvoke
