/*
 * Passes a login to the library with a plain function pointer and keeps the caller's two listeners
 * in static members until CLogin picks one by the result code.
 */
#include "platform/native/tuvo_account.h"

#include "platform/native/sdk_library.h"
#include "platform/native/tuvo_utils.h"

namespace tuvogame {

bool TuvoAccount::isSupportLogin(const std::string& loginType) {
  return TUVO_NATIVE(Tuvogame_Account_isSupportLogin)(loginType.c_str()) != 0;
}

void TuvoAccount::login(const std::string& loginType, std::function<void(LoginInfo)> onSuccess,
                        std::function<void(const std::string&)> onFail) {
  // Stored before the native call, so an answer arriving during that call finds them.
  s_onLoginSuccessListener = std::move(onSuccess);
  s_onLoginFailListener = std::move(onFail);
  TUVO_NATIVE(Tuvogame_Account_login)(loginType.c_str(), &CLogin);
}

void TuvoAccount::CLogin(int result, const char* reason, int timestamp, const char* token, const char* openId) {
  if (result == 0) {
    // Moved out and cleared before it runs, so a listener that starts a new login keeps the
    // listeners it has just set.
    auto listener = std::move(s_onLoginSuccessListener);
    s_onLoginSuccessListener = nullptr;
    if (listener) listener(LoginInfo{timestamp, TuvoUtils::FromNative(token), TuvoUtils::FromNative(openId)});
  } else if (result == 1) {
    auto listener = std::move(s_onLoginFailListener);
    s_onLoginFailListener = nullptr;
    if (listener) listener(TuvoUtils::FromNative(reason));
  }
}

}  // namespace tuvogame
