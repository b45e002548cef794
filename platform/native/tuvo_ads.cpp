/*
 * Forwards ad calls to the native library and routes its answers back to the caller's callbacks.
 * The library takes plain function pointers and an int key, so NextKey files the callbacks under a
 * fresh key in two static maps, and COpenAdResult and COnAdClosed find them again by the key
 * passed back. The maps are emptied independently, as an ad's result and its closing arrive in
 * separate calls. Position parameters are read as text and parsed here when a number is wanted.
 */
#include "platform/native/tuvo_ads.h"

#include <cctype>
#include <charconv>

#include "platform/native/sdk_library.h"
#include "platform/native/tuvo_utils.h"

namespace tuvogame {

namespace {
// Runs and removes the callback waiting under key; unknown keys are ignored.
template <typename Map, typename... Args>
void Answer(Map& callbacks, int key, Args... args) {
  auto it = callbacks.find(key);
  if (it == callbacks.end()) return;
  // Moved out and erased before it runs, so a callback that opens another ad can change the map
  // freely, and a second answer for the same key finds nothing.
  auto callback = std::move(it->second);
  callbacks.erase(it);
  if (callback) callback(args...);
}
}  // namespace

bool TuvoAds::isAdReady(const std::string& name) { return TUVO_NATIVE(Tuvogame_Ads_isAdReady)(name.c_str()) != 0; }
bool TuvoAds::isAdReady(const std::string& name, const std::string& type) {
  return TUVO_NATIVE(Tuvogame_Ads_isAdReady2)(name.c_str(), type.c_str()) != 0;
}
void TuvoAds::switchOnAd() { TUVO_NATIVE(Tuvogame_Ads_switchOnAd)(); }
void TuvoAds::switchOffAd() { TUVO_NATIVE(Tuvogame_Ads_switchOffAd)(); }
void TuvoAds::openAd(const std::string& name) { TUVO_NATIVE(Tuvogame_Ads_openAd)(name.c_str()); }
void TuvoAds::openAd(const std::string& name, OpenAdResultCallback result) { openAd(name, std::move(result), nullptr); }

void TuvoAds::openAd(const std::string& name, OpenAdResultCallback result, OnAdClosedCallback closed) {
  const auto& native = TUVO_NATIVE(Tuvogame_Ads_openAd3);
  native.Get();  // a missing function fails before a key is spent
  int key = NextKey(std::move(result), std::move(closed));
  native(name.c_str(), &COpenAdResult, &COnAdClosed, key);
}

void TuvoAds::closeAd(const std::string& name) { TUVO_NATIVE(Tuvogame_Ads_closeAd)(name.c_str()); }
void TuvoAds::closeAllBannerAd() { TUVO_NATIVE(Tuvogame_Ads_closeAllBannerAd)(); }
void TuvoAds::loadExpressAd(const std::string& name, int percentWidth, int percentHeight) {
  TUVO_NATIVE(Tuvogame_Ads_loadExpressAd)(name.c_str(), percentWidth, percentHeight);
}

void TuvoAds::openExpressAd(const std::string& name, int percentWidth, int percentHeight, int percentLeft, int percentTop,
                            OpenAdResultCallback result, OnAdClosedCallback closed) {
  const auto& native = TUVO_NATIVE(Tuvogame_Ads_openExpressAd);
  // As in openAd, resolving first means that a throw leaves no callbacks behind in the maps.
  native.Get();
  int key = NextKey(std::move(result), std::move(closed));
  native(name.c_str(), percentWidth, percentHeight, percentLeft, percentTop, &COpenAdResult, &COnAdClosed, key);
}

std::string TuvoAds::getAdPositionParam(const std::string& name, const std::string& valueName) {
  return TuvoUtils::ReadBuffer<1024>(
      [&](char* b, int n) { TUVO_NATIVE(Tuvogame_Ads_getAdPositionParam)(name.c_str(), valueName.c_str(), b, n); });
}

int TuvoAds::getAdPositionParamInt(const std::string& name, const std::string& valueName, int defValue) {
  std::string text = getAdPositionParam(name, valueName);
  // Decimal with an optional sign and surrounding blanks, as integers are written by people.
  const char* first = text.data();
  const char* last = first + text.size();
  while (first != last && std::isspace(static_cast<unsigned char>(*first))) ++first;
  while (last != first && std::isspace(static_cast<unsigned char>(last[-1]))) --last;
  int value = 0;
  // from_chars accepts a minus sign but not a plus, so the plus is skipped by hand.
  if (first != last && *first == '+') ++first;
  auto [end, error] = std::from_chars(first, last, value);
  // The whole trimmed text must be a number that fits an int: " +12 " gives 12, while "12px" stops
  // before the end and gives defValue, as do blank and overflowing texts.
  if (error != std::errc() || end != last || first == last) return defValue;
  return value;
}

int TuvoAds::getVideoLimitOpenNum() { return TUVO_NATIVE(Tuvogame_Ads_getVideoLimitOpenNum)(); }

int TuvoAds::NextKey(OpenAdResultCallback result, OnAdClosedCallback closed) {
  int key = ++s_openAdCallbackKey;
  // An empty callback gets no entry, so Answer later ignores its key.
  if (result) s_openAdResultCallbacks[key] = std::move(result);
  if (closed) s_onAdClosedCallbacks[key] = std::move(closed);
  return key;
}

void TuvoAds::COpenAdResult(int isSuccess, int preEcpm, int key) {
  Answer(s_openAdResultCallbacks, key, isSuccess != 0, preEcpm);
}
void TuvoAds::COnAdClosed(int isReward, int key) { Answer(s_onAdClosedCallbacks, key, isReward != 0); }

}  // namespace tuvogame
