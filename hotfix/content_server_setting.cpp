/*
 * Picks the content server's base URL from the flag, the data folder's config file or the shipped
 * release. A missing, malformed or empty source passes the choice on to the next one.
 */
#include "hotfix/content_server_setting.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/app_paths.h"
#include "engine/core/log.h"
#include "engine/json/json.h"

namespace Hotfix {

namespace {
struct UpdateConfig {
  std::optional<std::string> contentServer;
};
QUILLO_RECORD(UpdateConfig, contentServer)

std::optional<std::string> FromConfig() {
  const std::filesystem::path file = std::filesystem::path(engine::AppPaths::Get().DataFolder()) / kUpdateConfigFile;
  std::ifstream in(file, std::ios::binary);
  // A missing file counts as no setting and is not logged; a malformed one is logged below.
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return engine::json::FromJson<UpdateConfig>(text.str()).contentServer;
  } catch (const engine::json::MapperError& e) {
    engine::Log::Warning(file.string() + ": " + e.what() + "; the shipped content server is used");
    return std::nullopt;
  }
}
}  // namespace

std::string ResolveContentServer(const std::optional<std::string>& flag) {
  std::string url;
  if (flag && !flag->empty()) url = *flag;
  else if (std::optional<std::string> configured = FromConfig(); configured && !configured->empty()) url = *configured;
  else url = "file://" + engine::AppPaths::Get().ContentRoot() + "/ContentServer/";
  // Each branch above leaves url non-empty, so back() is valid here; "a/b" becomes "a/b/".
  if (url.back() != '/') url += '/';
  return url;
}

}  // namespace Hotfix
