#pragma once
// Where the content server is. First that applies: the --content-server flag; the
// "contentServer" text of the data folder's "update.json" ({"contentServer": "https://..."});
// the release shipped with the game in content/ContentServer, read through a file URL, so
// a run without a network still shows the whole update. The result ends with "/".
#include <optional>
#include <string>

namespace Hotfix {

inline constexpr const char* kUpdateConfigFile = "update.json";

std::string ResolveContentServer(const std::optional<std::string>& flag);

}  // namespace Hotfix
