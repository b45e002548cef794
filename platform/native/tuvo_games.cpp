/*
 * Forwards game calls to the native SDK library and turns its ints and buffers into bools and
 * strings. An operation with a callback stores it in its static slot first and then gives the
 * library a plain static function, which has no captures and so finds the callback only through
 * that slot. CallOnce and CallLasting run whatever the slot holds when the library calls.
 * PromoteAppData keeps only an id and passes it back to the library for each text. The slots have
 * no lock, so they must be set on the thread on which the library calls back.
 */
#include "platform/native/tuvo_games.h"

#include "platform/native/sdk_library.h"
#include "platform/native/tuvo_utils.h"

namespace tuvogame {

namespace {
// Calls a one-shot slot: the slot is cleared before the call, so the callback may set it anew.
template <typename Slot, typename... Args>
void CallOnce(Slot& slot, Args&&... args) {
  // Taking the callback out also keeps it alive in this frame while it runs, even if it fills the
  // slot again.
  auto callback = std::move(slot);
  // A moved-from std::function has an unspecified state; this assignment is what makes the slot
  // surely empty.
  slot = nullptr;
  // Calling an empty std::function throws, so the test lets a null callback or a second answer
  // pass without effect.
  if (callback) callback(std::forward<Args>(args)...);
}
// Runs the listener in place and leaves the slot set, so the next event reaches it too. An empty
// slot is skipped, so setting a null listener silences the event.
template <typename Slot, typename... Args>
void CallLasting(const Slot& slot, Args&&... args) {
  if (slot) slot(std::forward<Args>(args)...);
}
}  // namespace

Rect TuvoGames::getSafeInsets() {
  Rect rect;
  // The library fills the four edges through pointers, so the order left, top, right, bottom must
  // match its parameters.
  TUVO_NATIVE(Tuvogame_Games_getSafeInsets)(&rect.left, &rect.top, &rect.right, &rect.bottom);
  return rect;
}

void TuvoGames::onSplashScreenFinish(Listener listener) {
  // Stored before the library call, so a notification that comes during the call already finds the
  // listener. The other operations with a callback keep the same order.
  s_onSplashScreenFinishListener = std::move(listener);
  // CSplashScreenFinish empties the slot when it runs, so a further notification needs a new
  // registration.
  TUVO_NATIVE(Tuvogame_Games_onSplashScreenFinish)(&CSplashScreenFinish);
}
void TuvoGames::setOnBecameForegroundListener(Listener listener) {
  s_onBecameForegroundListener = std::move(listener);
  // The library gets the same function at each registration; replacing a listener changes only the
  // slot.
  TUVO_NATIVE(Tuvogame_Games_setOnBecameForegroundListener)(&CBecameForeground);
}
void TuvoGames::setOnBecameBackgroundListener(Listener listener) {
  s_onBecameBackgroundListener = std::move(listener);
  TUVO_NATIVE(Tuvogame_Games_setOnBecameBackgroundListener)(&CBecameBackground);
}
void TuvoGames::setOnAwakenListener(Listener listener) {
  s_onAwakenListener = std::move(listener);
  TUVO_NATIVE(Tuvogame_Games_setOnAwakenListener)(&CAwaken);
}

bool TuvoGames::checkAppInstalled(const std::string& packageName) {
  return TUVO_NATIVE(Tuvogame_Games_checkAppInstalled)(packageName.c_str()) != 0;
}
void TuvoGames::showToast(const std::string& text) { TUVO_NATIVE(Tuvogame_Games_showToast)(text.c_str()); }
bool TuvoGames::isMoreGame() { return TUVO_NATIVE(Tuvogame_Games_isMoreGame)() != 0; }
bool TuvoGames::openMoreGame() { return TUVO_NATIVE(Tuvogame_Games_openMoreGame)() != 0; }
bool TuvoGames::isExitGame() { return TUVO_NATIVE(Tuvogame_Games_isExitGame)() != 0; }

void TuvoGames::openExitGame(std::function<void(bool)> callback) {
  // A second request made before the first is answered replaces the waiting callback, and the
  // first answer then goes to the newer one.
  s_openExitGameCallback = std::move(callback);
  TUVO_NATIVE(Tuvogame_Games_openExitGame)(&COpenExitGame);
}
void TuvoGames::doGetAntiAddictionInfo(std::function<void(int, const std::string&, int)> callback) {
  s_onGetAntiAddictionInfoCallback = std::move(callback);
  TUVO_NATIVE(Tuvogame_Games_doGetAntiAddictionInfo)(&CAntiAddictionInfo);
}

bool TuvoGames::isComment() { return TUVO_NATIVE(Tuvogame_Games_isComment)() != 0; }
bool TuvoGames::openComment(Listener callback) {
  // This slot is shared with the jumpMarket overloads: whichever call comes last owns the next
  // CJumpReturn.
  s_onJumpReturnCallback = std::move(callback);
  // The returned bool is the library's immediate answer, apart from the callback, which waits for
  // CJumpReturn. A false result does not clear the slot.
  return TUVO_NATIVE(Tuvogame_Games_openComment)(&CJumpReturn) != 0;
}
bool TuvoGames::checkJumpMarket() { return TUVO_NATIVE(Tuvogame_Games_checkJumpMarket)() != 0; }
// The overloads with more arguments go to library functions of their own, told apart by a number
// at the end of the name.
bool TuvoGames::checkJumpMarket(int jumpType) { return TUVO_NATIVE(Tuvogame_Games_checkJumpMarket2)(jumpType) != 0; }
bool TuvoGames::jumpMarket(Listener callback) {
  s_onJumpReturnCallback = std::move(callback);
  return TUVO_NATIVE(Tuvogame_Games_jumpMarket)(&CJumpReturn) != 0;
}
bool TuvoGames::jumpMarket(Listener callback, int jumpType) {
  s_onJumpReturnCallback = std::move(callback);
  return TUVO_NATIVE(Tuvogame_Games_jumpMarket2)(&CJumpReturn, jumpType) != 0;
}
bool TuvoGames::jumpMarket(Listener callback, int jumpType, const std::string& packageName) {
  s_onJumpReturnCallback = std::move(callback);
  return TUVO_NATIVE(Tuvogame_Games_jumpMarket3)(&CJumpReturn, jumpType, packageName.c_str()) != 0;
}

bool TuvoGames::isWhShare() { return TUVO_NATIVE(Tuvogame_Games_isWhShare)() != 0; }
bool TuvoGames::openWhShare() { return TUVO_NATIVE(Tuvogame_Games_openWhShare)() != 0; }
std::string TuvoGames::getWhShareIconPath() {
  return TuvoUtils::FileUrl(TuvoUtils::ReadBuffer<128>(TUVO_NATIVE(Tuvogame_Games_getWhShareIconPath)));
}
bool TuvoGames::isBadWord(const std::string& text) { return TUVO_NATIVE(Tuvogame_Games_isBadWord)(text.c_str()) != 0; }

void TuvoGames::onPauseMusic(Listener func) {
  s_onPauseMusicFunc = std::move(func);
  TUVO_NATIVE(Tuvogame_Games_onPauseMusic)(&CPauseMusic);
}
void TuvoGames::onResumeMusic(Listener func) {
  s_onResumeMusicFunc = std::move(func);
  TUVO_NATIVE(Tuvogame_Games_onResumeMusic)(&CResumeMusic);
}

bool TuvoGames::hasVibrator() { return TUVO_NATIVE(Tuvogame_Games_hasVibrator)() != 0; }
void TuvoGames::vibrate(int milliseconds, int amplitude) { TUVO_NATIVE(Tuvogame_Games_vibrate)(milliseconds, amplitude); }
void TuvoGames::cancelVibrate() { TUVO_NATIVE(Tuvogame_Games_cancelVibrate)(); }
void TuvoGames::copyToClipboard(const std::string& text) { TUVO_NATIVE(Tuvogame_Games_copyToClipboard)(text.c_str()); }
void TuvoGames::openUI(int type) { TUVO_NATIVE(Tuvogame_Games_openUI)(type); }
void TuvoGames::openUserAgreement() { TUVO_NATIVE(Tuvogame_Games_openUserAgreement)(); }
void TuvoGames::openPrivacyPolicy() { TUVO_NATIVE(Tuvogame_Games_openPrivacyPolicy)(); }
bool TuvoGames::isAppMustUserAgreement() { return TUVO_NATIVE(Tuvogame_Games_isAppMustUserAgreement)() != 0; }
bool TuvoGames::isShowUserAgreementBtn() { return TUVO_NATIVE(Tuvogame_Games_isShowUserAgreementBtn)() != 0; }
bool TuvoGames::isAgreeUserAgreement() { return TUVO_NATIVE(Tuvogame_Games_isAgreeUserAgreement)() != 0; }
void TuvoGames::setUserAgreement(bool isAgree) { TUVO_NATIVE(Tuvogame_Games_setUserAgreement)(isAgree ? 1 : 0); }

void TuvoGames::checkAuditing(std::function<void(int)> callback) {
  s_onCheckAuditingCallback = std::move(callback);
  TUVO_NATIVE(Tuvogame_Games_checkAuditing)(&CCheckAuditing);
}
bool TuvoGames::checkSignature() { return TUVO_NATIVE(Tuvogame_Games_checkSignature)() != 0; }

// The text getters from here to getChannelId hold at most 1023 bytes. The buffer starts zeroed, so
// a call that writes nothing gives an empty string.
std::string TuvoGames::getUserId() { return TuvoUtils::ReadBuffer<1024>(TUVO_NATIVE(Tuvogame_Games_getUserId)); }
std::string TuvoGames::getDeviceUserId() { return TuvoUtils::ReadBuffer<1024>(TUVO_NATIVE(Tuvogame_Games_getDeviceUserId)); }
std::string TuvoGames::getDeviceId() { return TuvoUtils::ReadBuffer<1024>(TUVO_NATIVE(Tuvogame_Games_getDeviceId)); }
std::string TuvoGames::getModel() { return TuvoUtils::ReadBuffer<1024>(TUVO_NATIVE(Tuvogame_Games_getModel)); }
std::string TuvoGames::getOSVersion() { return TuvoUtils::ReadBuffer<1024>(TUVO_NATIVE(Tuvogame_Games_getOSVersion)); }
std::string TuvoGames::getPackageName() { return TuvoUtils::ReadBuffer<1024>(TUVO_NATIVE(Tuvogame_Games_getPackageName)); }
std::string TuvoGames::getAppName() { return TuvoUtils::ReadBuffer<1024>(TUVO_NATIVE(Tuvogame_Games_getAppName)); }
std::string TuvoGames::getVersionName() { return TuvoUtils::ReadBuffer<1024>(TUVO_NATIVE(Tuvogame_Games_getVersionName)); }
std::string TuvoGames::getVersionCode() { return TuvoUtils::ReadBuffer<1024>(TUVO_NATIVE(Tuvogame_Games_getVersionCode)); }
std::string TuvoGames::getAppid() { return TuvoUtils::ReadBuffer<1024>(TUVO_NATIVE(Tuvogame_Games_getAppid)); }
std::string TuvoGames::getPrjectId() { return TuvoUtils::ReadBuffer<1024>(TUVO_NATIVE(Tuvogame_Games_getPrjectId)); }
std::string TuvoGames::getChannelId() { return TuvoUtils::ReadBuffer<1024>(TUVO_NATIVE(Tuvogame_Games_getChannelId)); }

std::unique_ptr<PromoteAppData> TuvoGames::fetchPromoteAppData(const std::string& position) {
  int id = TUVO_NATIVE(Tuvogame_Games_fetchPromoteAppData)(position.c_str());
  // Id 7 gives an object that asks the library about app 7; id 0 gives null, so callers must test
  // the pointer before use.
  if (id <= 0) return nullptr;
  return std::make_unique<PromoteAppData>(id);
}

void TuvoGames::CSplashScreenFinish() { CallOnce(s_onSplashScreenFinishListener); }
void TuvoGames::CBecameForeground() { CallLasting(s_onBecameForegroundListener); }
void TuvoGames::CBecameBackground() { CallLasting(s_onBecameBackgroundListener); }
void TuvoGames::CAwaken() { CallLasting(s_onAwakenListener); }
// The library's int becomes the callback's bool here: 0 gives false, any other value true.
void TuvoGames::COpenExitGame(int isConfirmExit) { CallOnce(s_openExitGameCallback, isConfirmExit != 0); }
void TuvoGames::CAntiAddictionInfo(int resultCode, const char* realName, int age) {
  // A null name becomes an empty string. The string is a temporary that ends with this call, so a
  // callback that needs the name later must copy it.
  CallOnce(s_onGetAntiAddictionInfoCallback, resultCode, TuvoUtils::FromNative(realName), age);
}
// Ends openComment and all three jumpMarket overloads; the callback is not told which of them it
// answers.
void TuvoGames::CJumpReturn() { CallOnce(s_onJumpReturnCallback); }
void TuvoGames::CPauseMusic() { CallLasting(s_onPauseMusicFunc); }
void TuvoGames::CResumeMusic() { CallLasting(s_onResumeMusicFunc); }
void TuvoGames::CCheckAuditing(int result) { CallOnce(s_onCheckAuditingCallback, result); }

std::string PromoteAppData::getTitle() {
  // ReadBuffer passes only a buffer and its size, so the lambda adds the id in front. At most 255
  // bytes of text come back, and nothing is cached: each call asks the library again.
  return TuvoUtils::ReadBuffer<256>([this](char* b, int n) { TUVO_NATIVE(Tuvogame_Games_getPromoteAppTitle)(id, b, n); });
}
std::string PromoteAppData::getDesc() {
  return TuvoUtils::ReadBuffer<256>([this](char* b, int n) { TUVO_NATIVE(Tuvogame_Games_getPromoteAppDesc)(id, b, n); });
}
std::string PromoteAppData::getPosition() {
  return TuvoUtils::ReadBuffer<256>([this](char* b, int n) { TUVO_NATIVE(Tuvogame_Games_getPromoteAppPosition)(id, b, n); });
}
std::string PromoteAppData::getIconUrl() {
  return TuvoUtils::ReadBuffer<256>([this](char* b, int n) { TUVO_NATIVE(Tuvogame_Games_getPromoteAppIconUrl)(id, b, n); });
}
std::string PromoteAppData::getIconPath() {
  return TuvoUtils::FileUrl(
      TuvoUtils::ReadBuffer<256>([this](char* b, int n) { TUVO_NATIVE(Tuvogame_Games_getPromoteAppIconPath)(id, b, n); }));
}
bool PromoteAppData::open() { return TUVO_NATIVE(Tuvogame_Games_openPromoteApp)(id) != 0; }

}  // namespace tuvogame
