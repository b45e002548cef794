#pragma once
// Where the online clients go: the rankings server's base URL, the bonus server's (the
// rankings server unless set) and the signing phrase shared with the bonus server. They are
// settings, read from "online.json" in the data folder:
//
//   { "rankings_server": "https://rank.example", "bonus_server": "https://rank.example",
//     "signing_phrase": "..." }
//
// The --rankings-server flag overrides the rankings URL (and the bonus URL the file leaves
// unset). No URL: the clients stay offline. The phrase is never logged.
#include <optional>
#include <string>

namespace Network {

struct OnlineConfig {
  static constexpr const char* kFileName = "online.json";

  std::string rankingsServer;  // base URL without a trailing "/"; empty: offline
  std::string bonusServer;     // empty: the rankings server
  std::string signingPhrase;   // empty: payouts cannot be signed

  // Reads the file in the data folder; a missing file is an empty config. A file that is
  // not a JSON object of texts, or a URL that is not http(s), is logged and left out.
  static OnlineConfig Load(const std::string& dataFolder);
  // Gives the settings to both clients.
  void Apply() const;
};

// The URL without trailing "/", or nullopt when it is not an http:// or https:// URL.
std::optional<std::string> ServerUrl(const std::string& url);

}  // namespace Network
