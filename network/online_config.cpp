/*
 * Reads the online settings from a JSON file and passes them to the two client singletons. Load
 * starts from an empty config and fills it key by key, so one bad entry does not discard the
 * others. It touches no client: the settings take effect only once Apply is called.
 */
#include "network/online_config.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "network/rankings_singleton.h"
#include "network/wechat_singleton.h"

namespace Network {

using engine::Log;

std::optional<std::string> ServerUrl(const std::string& url) {
  if (!url.starts_with("http://") && !url.starts_with("https://")) return std::nullopt;
  std::string out = url;
  while (out.ends_with('/')) out.pop_back();
  if (out.ends_with(':')) return std::nullopt;  // "http://" alone
  return out;
}

OnlineConfig OnlineConfig::Load(const std::string& dataFolder) {
  OnlineConfig config;
  const std::filesystem::path path = std::filesystem::path(dataFolder) / kFileName;
  std::ifstream in(path, std::ios::binary);
  if (!in) return config;
  std::stringstream text;
  text << in.rdbuf();
  // The false argument makes a syntax error yield a discarded value instead of an exception; the
  // object test below catches that as well as arrays and plain values.
  nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  if (!json.is_object()) {
    Log::Error("OnlineConfig " + path.string() + " is not a JSON object; staying offline");
    return config;
  }
  // A missing or null key leaves the field empty without a log line, since each setting is
  // optional.
  auto read = [&](const char* key, std::string& out, bool isUrl) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    if (!it->is_string()) {
      Log::Error(std::string("OnlineConfig ") + key + " in " + path.string() + " must be a text");
      return;
    }
    if (!isUrl) {
      out = it->get<std::string>();
      return;
    }
    if (auto url = ServerUrl(it->get<std::string>())) out = *url;
    else Log::Error(std::string("OnlineConfig ") + key + " in " + path.string() + " is not an http(s) URL: " + it->get<std::string>());
  };
  read("rankings_server", config.rankingsServer, true);
  read("bonus_server", config.bonusServer, true);
  read("signing_phrase", config.signingPhrase, false);
  return config;
}

void OnlineConfig::Apply() const {
  RankingsSingleton::Instance().SetPath(rankingsServer);
  WeChatSingleton::Instance().SetPath(bonusServer.empty() ? rankingsServer : bonusServer);
  WeChatSingleton::Instance().SetKey(signingPhrase);
}

}  // namespace Network
