/*
 * Keeps one account in a JSON file and formats it as login answers. LoadLocalProfile has no cache:
 * each call reads the file, or makes and saves a new profile when there is none, so the ids stay
 * the same from run to run. A failure returns no profile and puts the reason in error, which a
 * success leaves untouched.
 */
#include "platform/host/desktop/local_profile.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/app_paths.h"
#include "engine/core/settings_store.h"

namespace AndroidInvoke::desktop {

namespace {

// Joins two random numbers in hex without padding, so the length varies: 10 and 255 would give
// "aff".
std::string NewId() {
  std::random_device device;
  std::ostringstream id;
  id << std::hex << device() << device();
  return id.str();
}

}  // namespace

std::optional<LocalProfile> LoadLocalProfile(std::string& error) {
  const std::filesystem::path path = std::filesystem::path(engine::AppPaths::Get().DataFolder()) / "profile.json";
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that exists but cannot be opened ends here; going on would replace the player's ids
    // with new ones.
    if (!in) {
      error = "cannot read " + path.string();
      return std::nullopt;
    }
    try {
      return engine::json::FromJson<LocalProfile>(text.str());
    } catch (const engine::json::MapperError& e) {
      error = path.string() + " is broken: " + e.what();
      return std::nullopt;
    }
  }
  LocalProfile profile;
  profile.uid = NewId();
  profile.ssoid = "desktop-" + profile.uid;
  profile.token = NewId() + NewId();
  profile.userName = engine::SettingsStore::Get().GetString("HostUserName", "Player");
  // An output stream does not create folders, so this comes first. Its error code is not looked
  // at, since a missing folder makes the write below fail.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << engine::json::ToJson(profile, true);
  if (!out) {
    error = "cannot write " + path.string();
    return std::nullopt;
  }
  return profile;
}

std::string IdsAnswer(const LocalProfile& p) {
  // The keys cover the members of both GetSsoidUid and GetTokenSsoid.
  return nlohmann::json{{"ssoid", p.ssoid}, {"uid", p.uid}, {"token", p.token}, {"channel", p.channel}, {"adId", p.adId}}
      .dump();
}

std::string UserInfoAnswer(const LocalProfile& p) {
  return nlohmann::json{{"ssoid", p.ssoid},   {"userName", p.userName}, {"email", p.email},
                        {"mobile", p.mobile}, {"channel", p.channel},   {"adId", p.adId}}
      .dump();
}

}  // namespace AndroidInvoke::desktop
