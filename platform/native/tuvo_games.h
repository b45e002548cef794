#pragma once
// TuvoGames: device and app information and the host's features (toast, vibration, clipboard,
// market and comment pages, exit dialog, agreement pages, promoted apps) from the native SDK
// library. Every operation is one library call (sdk_library.h); a missing library or function
// throws NotSupportedException out of the operation.
//
// Callbacks are kept in one slot per kind and the library is handed a static function that
// calls the slot: lasting slots keep their listener until replaced, one-shot slots are
// cleared when called. The library calls them on the main thread.
#include <functional>
#include <memory>
#include <string>

#include "platform/native/rect.h"

namespace tuvogame {

class PromoteAppData;

class TuvoGames {
 public:
  using Listener = std::function<void()>;

  static Rect getSafeInsets();
  static void onSplashScreenFinish(Listener listener);
  static void setOnBecameForegroundListener(Listener listener);
  static void setOnBecameBackgroundListener(Listener listener);
  static void setOnAwakenListener(Listener listener);
  static bool checkAppInstalled(const std::string& packageName);
  static void showToast(const std::string& text);
  static bool isMoreGame();
  static bool openMoreGame();
  static bool isExitGame();
  static void openExitGame(std::function<void(bool isConfirmExit)> callback);
  static void doGetAntiAddictionInfo(std::function<void(int resultCode, const std::string& realName, int age)> callback);
  static bool isComment();
  static bool openComment(Listener callback);
  static bool checkJumpMarket();
  static bool checkJumpMarket(int jumpType);
  static bool jumpMarket(Listener callback);
  static bool jumpMarket(Listener callback, int jumpType);
  static bool jumpMarket(Listener callback, int jumpType, const std::string& packageName);
  static bool isWhShare();
  static bool openWhShare();
  static std::string getWhShareIconPath();
  static bool isBadWord(const std::string& text);
  static void onPauseMusic(Listener func);
  static void onResumeMusic(Listener func);
  static bool hasVibrator();
  static void vibrate(int milliseconds, int amplitude);
  static void cancelVibrate();
  static void copyToClipboard(const std::string& text);
  static void openUI(int type);
  static void openUserAgreement();
  static void openPrivacyPolicy();
  static bool isAppMustUserAgreement();
  static bool isShowUserAgreementBtn();
  static bool isAgreeUserAgreement();
  static void setUserAgreement(bool isAgree);
  static void checkAuditing(std::function<void(int result)> callback);
  static bool checkSignature();
  static std::string getUserId();
  static std::string getDeviceUserId();
  static std::string getDeviceId();
  static std::string getModel();
  static std::string getOSVersion();
  static std::string getPackageName();
  static std::string getAppName();
  static std::string getVersionName();
  static std::string getVersionCode();
  static std::string getAppid();
  static std::string getPrjectId();
  static std::string getChannelId();
  // The promoted app at this position, or null when the library has none (id 0 or less).
  static std::unique_ptr<PromoteAppData> fetchPromoteAppData(const std::string& position);

 private:
  static inline Listener s_onSplashScreenFinishListener;                      // one-shot
  static inline Listener s_onBecameForegroundListener;                        // lasting
  static inline Listener s_onBecameBackgroundListener;                        // lasting
  static inline Listener s_onAwakenListener;                                  // lasting
  static inline std::function<void(bool)> s_openExitGameCallback;             // one-shot
  static inline std::function<void(int, const std::string&, int)> s_onGetAntiAddictionInfoCallback;  // one-shot
  static inline Listener s_onJumpReturnCallback;                              // one-shot, comment and market
  static inline Listener s_onPauseMusicFunc;                                  // lasting
  static inline Listener s_onResumeMusicFunc;                                 // lasting
  static inline std::function<void(int)> s_onCheckAuditingCallback;           // one-shot

  static void CSplashScreenFinish();
  static void CBecameForeground();
  static void CBecameBackground();
  static void CAwaken();
  static void COpenExitGame(int isConfirmExit);
  static void CAntiAddictionInfo(int resultCode, const char* realName, int age);
  static void CJumpReturn();
  static void CPauseMusic();
  static void CResumeMusic();
  static void CCheckAuditing(int result);
};

// A promoted app of the host, known by its id.
class IPromoteAppData {
 public:
  virtual ~IPromoteAppData() = default;
  virtual std::string getTitle() = 0;
  virtual std::string getDesc() = 0;
  virtual std::string getPosition() = 0;
  virtual std::string getIconUrl() = 0;
  virtual std::string getIconPath() = 0;
  virtual bool open() = 0;
};

class PromoteAppData : public IPromoteAppData {
 public:
  explicit PromoteAppData(int id) : id(id) {}
  std::string getTitle() override;
  std::string getDesc() override;
  std::string getPosition() override;
  std::string getIconUrl() override;
  // "file:///" before a non-empty path.
  std::string getIconPath() override;
  bool open() override;

  int id;  // the library's id of the app
};

}  // namespace tuvogame
