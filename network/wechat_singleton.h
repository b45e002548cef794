#pragma once
// WeChatSingleton: the client of the bonus service on the rankings server. It fetches the
// bonus profile of a player (nickname, avatar, share code, download link, amounts), asks
// for a payout with a request signed by the shared phrase, and cancels a pending payout.
// The profile and the cancel are GETs, the payout a JSON POST, all through NetMono.
//
// Callbacks receive the parsed record, or nullopt when no good answer came; a transport
// failure reaches them as nullopt too.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/json/json.h"

namespace Network {

class NetMono;

struct WeChatLoginData {
  std::optional<std::string> user_id;  // a decimal number as text
  std::optional<std::string> nick_name;
  std::optional<std::string> head_image;
  std::optional<std::string> share_code;
  std::optional<std::string> download_url;
  int32_t max_amount = 0;
  int32_t total_amount = 0;
};
QUILLO_RECORD(WeChatLoginData, user_id, nick_name, head_image, share_code, download_url, max_amount, total_amount)

struct WeChatStruct {
  int32_t code = 0;
  std::optional<std::string> msg;
  std::optional<WeChatLoginData> data;
};
QUILLO_RECORD(WeChatStruct, code, msg, data)

// The payout request body; a fresh one per request.
struct TakeBonusStruct {
  int32_t user_id = 0;
  int32_t amount = 0;
  std::string sign;
  bool is_open = false;
};
QUILLO_RECORD(TakeBonusStruct, user_id, amount, sign, is_open)

class WeChatSingleton {
 public:
  using Callback = std::function<void(const std::optional<WeChatStruct>&)>;

  static WeChatSingleton& Instance();

  void SetMono(NetMono* mono);
  // The server's base URL, without a trailing "/" (one is dropped).
  void SetPath(std::string path);
  const std::string& GetPath() const { return m_Path; }
  // The signing phrase shared with the server. Never logged.
  void SetKey(std::string key) { m_key = std::move(key); }

  void WeChatLogin(const std::string& user_id, Callback callback);
  void WeChatTakeBonus(int32_t user_id, int32_t amount, bool is_open, Callback callback);
  void WeChatTakeBonusDelete(int32_t user_id, Callback callback);

  // lower-case hex MD5 of amount, user_id and the phrase, written one after the other.
  std::string SignHandle(int32_t user_id, int32_t amount) const;
  // MD5 of a text as 32 upper-case hexadecimal digits.
  static std::string UserMd5(const std::string& str);

  // From the last good profile.
  int32_t user_Id = 0;
  std::optional<std::string> nick_name, head_image, share_code, download_url;
  int32_t max_amount = 0;
  int32_t total_amount = 0;

  // Back to a fresh process's state (tests).
  void Reset();

 private:
  WeChatSingleton() = default;
  void ApplyProfile(const WeChatLoginData& data);
  // True when a request can go out; otherwise one line is logged (no transport, or no
  // server set) and the callback gets no answer.
  bool CanSend(const char* op, const Callback& callback) const;

  engine::Ref<NetMono> mono;
  std::string m_Path;
  std::string m_key;
};

}  // namespace Network
