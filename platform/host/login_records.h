#pragma once
// The records the login steps read from the host's answers; members the answer lacks stay
// absent (texts) or 0 (integers).
#include <optional>
#include <string>

#include "engine/json/json.h"

namespace AndroidInvoke {

struct GetSsoidUid {
  std::optional<std::string> ssoid;
  std::optional<std::string> uid;
};
QUILLO_RECORD(GetSsoidUid, ssoid, uid)

struct GetTokenSsoid {
  std::optional<std::string> token;
  std::optional<std::string> ssoid;
  int channel = 0;
  std::optional<std::string> adId;
};
QUILLO_RECORD(GetTokenSsoid, token, ssoid, channel, adId)

struct GetUserInfo {
  std::optional<std::string> ssoid;
  std::optional<std::string> userName;
  std::optional<std::string> email;
  std::optional<std::string> mobile;
  int channel = 0;
  std::optional<std::string> adId;
};
QUILLO_RECORD(GetUserInfo, ssoid, userName, email, mobile, channel, adId)

}  // namespace AndroidInvoke
