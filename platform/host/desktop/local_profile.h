#pragma once
// The desktop player's account: profile.json in the data folder, made on first use with a
// new random id and the name in the setting "HostUserName" ("Player" when unset). The
// desktop host answers the login steps from it, in the shapes a phone host sends.
#include <optional>
#include <string>

#include "engine/json/json.h"

namespace AndroidInvoke::desktop {

struct LocalProfile {
  std::string ssoid;
  std::string uid;
  std::string token;
  std::string userName;
  std::string email;
  std::string mobile;
  int channel = 0;
  std::string adId;
};
QUILLO_RECORD(LocalProfile, ssoid, uid, token, userName, email, mobile, channel, adId)

// The stored profile, or a new one written there; none (with the reason) when the file is
// unreadable or broken, which is then left as it is.
std::optional<LocalProfile> LoadLocalProfile(std::string& error);

// The answers of the id step (ssoid, uid, token, channel, adId) and of the profile step.
std::string IdsAnswer(const LocalProfile& profile);
std::string UserInfoAnswer(const LocalProfile& profile);

}  // namespace AndroidInvoke::desktop
