#pragma once
// TuvoAccount: the native SDK library's account login. One login is pending at a time; its
// success and failure listeners are cleared when they are called.
#include <functional>
#include <string>

namespace tuvogame {

struct LoginInfo {
  int timestamp = 0;   // when the token was issued
  std::string token;   // the session token
  std::string openId;  // the player's id at the provider
};

class TuvoAccount {
 public:
  static bool isSupportLogin(const std::string& loginType);
  static void login(const std::string& loginType, std::function<void(LoginInfo)> onSuccess,
                    std::function<void(const std::string& reason)> onFail);

 private:
  static void CLogin(int result, const char* reason, int timestamp, const char* token, const char* openId);
  static inline std::function<void(LoginInfo)> s_onLoginSuccessListener;
  static inline std::function<void(const std::string&)> s_onLoginFailListener;
};

}  // namespace tuvogame
