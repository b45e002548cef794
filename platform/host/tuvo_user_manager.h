#pragma once
// TuvoUserManager: the host's account login chain. Login first; on success the account ids
// and the user profile are asked for at once (their answers come in either order); the
// account id becomes the rankings client's source id, which then logs in to the rankings
// server.
//
// The host answers on threads of its own: every answer is handed to the main thread through
// the dispatcher, and only there does a step read it and change any state. An answer whose
// JSON does not parse fails its step with an error line; the JSON value null is an answer
// without a record (the fields stay as they are).
#include <optional>
#include <string>

namespace AndroidInvoke {

class TuvoUserManager {
 public:
  // Starts the whole chain again.
  void BeginLogin();
  bool GetUserIDIsSuccess() const { return isGetUserIDSuccess; }

  // What the chain learnt; absent until a step set it.
  std::optional<std::string> token;
  std::optional<std::string> ssoid;
  std::optional<std::string> Uid;
  int channel = 0;
  std::optional<std::string> adId;
  std::optional<std::string> userName;
  std::optional<std::string> email;
  std::optional<std::string> mobile;
  bool isGetUserIDSuccess = false;

 private:
  friend struct TuvoUserManagerSteps;  // the chain's steps, reached by its tests

  void LoginSuccess(int action, const std::string& json);
  void LoginFailure(int action, const std::string& json, int code);
  void GetSsoidAndUidSuccess(int action, const std::string& json);
  void GetTokenFailure(int action, const std::string& json, int code);
  void GetUserInfoSuccess(int action, const std::string& json);
  void GetUserInfoFailure(int action, const std::string& json, int code);
  // Steps the game's flow does not take: the token alone, and a login by the native SDK's
  // device user id.
  void GetToken();
  void GetTokenSuccess(int action, const std::string& json);
  void LoginByDeviceUserId();
  // The end of both id steps: the log line, the rankings login, the rankings user name.
  void StartRankingsLogin();
};

}  // namespace AndroidInvoke
