/*
 * Talks to the bonus server: loads the player's bonus profile, requests signed payouts and deletes
 * a pending one. Each request passes CanSend, goes out through NetMono and comes back as a parsed
 * record, or nullopt when there is no usable answer. SetMono and SetPath must come before any
 * request, and the signing phrase before a payout. Login and deletion also hand on records with a
 * nonzero code, so their callers must test it; a payout turns those into nullopt.
 */
#include "network/wechat_singleton.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "engine/assets/md5.h"
#include "engine/core/log.h"
#include "network/answer_check.h"
#include "network/net_mono.h"

namespace Network {

using engine::Log;

namespace {

// A transport failure reaches the caller as no answer.
NetMono::Failure NoAnswer(const WeChatSingleton::Callback& callback) {
  return [callback](const std::string&) {
    if (callback) callback(std::nullopt);
  };
}

// The whole text as a decimal int32; 0 when it is not one.
int32_t DecimalOrZero(const std::optional<std::string>& text) {
  // "42" gives 42, while "42a", "+42", " 42" and the overflowing "3000000000" all give 0.
  if (!text || text->empty()) return 0;
  int32_t value = 0;
  const char* end = text->data() + text->size();
  auto [ptr, ec] = std::from_chars(text->data(), end, value);
  // Both tests are needed: "42a" parses without an error but stops before the end.
  return ec == std::errc() && ptr == end ? value : 0;
}

void LogCode(const WeChatStruct& answer) {
  Log::Error("Code:" + std::to_string(answer.code) + "Msg:" + answer.msg.value_or(""));
}

}  // namespace

WeChatSingleton& WeChatSingleton::Instance() {
  static WeChatSingleton instance;
  return instance;
}

// Assigning a fresh object returns each member to its initial value, the signing phrase and mono
// included, so new fields need no extra line here.
void WeChatSingleton::Reset() {
  *this = WeChatSingleton();
}

void WeChatSingleton::SetMono(NetMono* netMono) { mono = netMono; }

void WeChatSingleton::SetPath(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  m_Path = std::move(path);
}

std::string WeChatSingleton::UserMd5(const std::string& str) {
  std::string hex = engine::Md5Hex(str);
  // The cast to unsigned char matters because toupper is undefined for negative char values.
  for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return hex;
}

// The hashed text is amount, then user id, then phrase, with no separators: amount 500, user 42
// and phrase "p" give "50042p". UserMd5 returns upper case, so the digits are lowered again.
std::string WeChatSingleton::SignHandle(int32_t user_id, int32_t amount) const {
  std::string hex = UserMd5(std::to_string(amount) + std::to_string(user_id) + m_key);
  for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return hex;
}

// On false the callback has already received nullopt, so the caller must just return; calling it
// again would report twice.
bool WeChatSingleton::CanSend(const char* op, const Callback& callback) const {
  if (mono && !m_Path.empty()) return true;
  if (!mono) Log::Info(std::string("WeChatSingleton __") + op + " mono is null");
  else Log::Info("WeChatSingleton offline: no bonus server is set");
  if (callback) callback(std::nullopt);
  return false;
}

// Replaces the whole profile, so a field absent from the new data does not keep its old value.
void WeChatSingleton::ApplyProfile(const WeChatLoginData& data) {
  user_Id = DecimalOrZero(data.user_id);
  nick_name = data.nick_name;
  head_image = data.head_image;
  share_code = data.share_code;
  download_url = data.download_url;
  max_amount = data.max_amount;
  total_amount = data.total_amount;
}

void WeChatSingleton::WeChatLogin(const std::string& user_id, Callback callback) {
  if (!CanSend("WeChatLogin", callback)) return;
  // The id is percent-encoded so that characters such as "&" or "=" in it cannot split the query.
  mono->StartGetData(
      m_Path + "/login/get_wx_login_user_msg?user_id=" + engine::PercentEncode(user_id),
      [this, callback](const std::string& text) {
        // Uses ParseAnswer rather than CheckAnswer, because the caller also gets a record with a
        // nonzero code. Only code 0 with data updates the profile, and that happens before the
        // callback.
        std::optional<WeChatStruct> answer = ParseAnswer<WeChatStruct>(text);
        if (answer && answer->code != 0) LogCode(*answer);
        else if (answer && answer->data) ApplyProfile(*answer->data);
        if (callback) callback(answer);
      },
      NoAnswer(callback));
}

void WeChatSingleton::WeChatTakeBonus(int32_t user_id, int32_t amount, bool is_open, Callback callback) {
  if (!CanSend("WeChatTakeBonus", callback)) return;
  if (m_key.empty()) {
    // Unsigned, the server could only refuse it.
    Log::Info("WeChatSingleton __WeChatTakeBonus no signing phrase is set");
    if (callback) callback(std::nullopt);
    return;
  }
  TakeBonusStruct body;  // a fresh request record each time
  body.user_id = user_id;
  body.amount = amount;
  // Must be computed from the same user_id and amount as the body, or the signature would not
  // match what is sent.
  body.sign = SignHandle(user_id, amount);
  body.is_open = is_open;
  mono->StartPostData(
      m_Path + "/api/wechat/take_bonus", engine::json::ToJson(body),
      [callback](const std::string& text) {
        std::optional<WeChatStruct> answer = ParseAnswer<WeChatStruct>(text);
        if (answer && answer->code != 0) {
          LogCode(*answer);
          // Cleared before the callback, so a record that arrives there means code 0.
          answer.reset();
        }
        if (callback) callback(answer);
      },
      NoAnswer(callback));
}

void WeChatSingleton::WeChatTakeBonusDelete(int32_t user_id, Callback callback) {
  if (!CanSend("WeChatTakeBonusDelete", callback)) return;
  mono->StartGetData(
      m_Path + "/api/wechat/take_bonus/delete?userId=" + std::to_string(user_id),
      [callback](const std::string& text) {
        // Stays empty when parsing throws, so the caller gets nullopt; unlike ParseAnswer, this
        // path writes no error line. The code is passed on unchecked.
        std::optional<WeChatStruct> answer;
        try {
          answer = engine::json::FromJson<WeChatStruct>(text);
        } catch (const std::exception&) {
        }
        if (callback) callback(answer);
      },
      NoAnswer(callback));
}

}  // namespace Network
