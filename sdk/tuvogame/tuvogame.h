#ifndef TUVOGAME_H
#define TUVOGAME_H
/*
 * tuvogame: the game services library, C interface.
 *
 * FEATURES
 *   Device and app information, host features (toast, vibration, clipboard, pages), ads by
 *   position name, analytics, sharing, account login, rankings with per-player goods, a daily
 *   sign-in calendar, a key-value store and a crash-report queue. Every function is named
 *   Tuvogame_<Family>_<operation>; the string map is tuvogame_cmap_*.
 *
 * CONVENTIONS
 *   Strings in are NUL-terminated UTF-8, valid during the call only (the library copies what
 *   it keeps). Strings out go into a caller buffer of `size` bytes, always NUL-terminated.
 *   Booleans are int (0 false). Records handed out through an out-pointer belong to the
 *   library and come back through the family's cleanup function.
 *   Callbacks run on the app thread: the library asks for it through the function given to
 *   Tuvogame_SdkLoader_setRequestAppThreadFunc (from any thread) and runs them inside
 *   Tuvogame_SdkLoader_dispatchAppThread, which the game then calls on its main thread.
 *   Functions ending in Sync may block and must not be called on the app thread (they refuse
 *   with TUVOGAME_ERR_APP_THREAD there).
 *
 * DESKTOP BUILD
 *   Files live in the data folder (tuvogame_desktop_setDataFolder, else
 *   $XDG_DATA_HOME/quillo, else ~/.local/share/quillo): "tuvogame.sqlite" holds preferences,
 *   sign-in, rankings and goods; "crash_reports/" is the report queue. A desktop host may
 *   register itself (tuvogame_desktop_setHost) to show toasts and ads and to vibrate; without
 *   one toasts go to stderr and ads answer "not filled". Sharing, login and market pages answer
 *   that they are not available on this platform.
 */
#ifdef __cplusplus
extern "C" {
#endif

#define TUVOGAME_EXPORT __attribute__((visibility("default")))

/* Result codes of the Sync functions and of callbacks with a result. */
#define TUVOGAME_OK 0
#define TUVOGAME_ERR_FAILED 1
#define TUVOGAME_ERR_NOT_ON_PLATFORM 2
#define TUVOGAME_ERR_APP_THREAD 3
#define TUVOGAME_ERR_STORAGE 4

typedef void (*TuvoVoidFunc)(void);
typedef void (*TuvoBoolFunc)(int value);
typedef void (*TuvoIntFunc)(int value);
typedef void (*TuvoAntiAddictionFunc)(int resultCode, const char* realName, int age);
typedef void (*TuvoAdResultFunc)(int isSuccess, int preEcpm, int key);
typedef void (*TuvoAdClosedFunc)(int isReward, int key);
typedef void (*TuvoShareFunc)(int result, const char* reason);
typedef void (*TuvoLoginFunc)(int result, const char* reason, int timestamp, const char* token, const char* openId);
/* Returns a malloc'ed copy of its argument; the caller of getString frees the result. */
typedef char* (*TuvoCreateStringFunc)(const char* text);

typedef void* TuvoCMap;

/* One entry of a rank list: 48 bytes with 64-bit pointers. */
typedef struct TuvoRankItem {
  int rankId;
  const char* userId;
  const char* userName;
  int sex;
  const char* headImgUrl;
  const char* score;
} TuvoRankItem;

/* The player's own record: 48 bytes with 64-bit pointers. */
typedef struct TuvoUserInfo {
  const char* userId;
  const char* userName;
  int sex;
  const char* headImgUrl;
  const char* score_week;
  const char* score_all;
} TuvoUserInfo;

/* ---- SdkLoader and the string map ---- */
TUVOGAME_EXPORT void Tuvogame_SdkLoader_init(void);
TUVOGAME_EXPORT void Tuvogame_SdkLoader_setRequestAppThreadFunc(TuvoVoidFunc func);
TUVOGAME_EXPORT void Tuvogame_SdkLoader_dispatchAppThread(void);
TUVOGAME_EXPORT void Tuvogame_SdkLoader_addResPath(const char* path);
TUVOGAME_EXPORT TuvoCMap tuvogame_cmap_init_str_str(void);
TUVOGAME_EXPORT void tuvogame_cmap_setValue_str_str(TuvoCMap cmap, const char* key, const char* value);
TUVOGAME_EXPORT void tuvogame_cmap_cleanup(TuvoCMap cmap);

/* ---- Games: device, app and host features ---- */
TUVOGAME_EXPORT void Tuvogame_Games_getSafeInsets(float* left, float* top, float* right, float* bottom);
TUVOGAME_EXPORT void Tuvogame_Games_onSplashScreenFinish(TuvoVoidFunc func);
TUVOGAME_EXPORT void Tuvogame_Games_setOnBecameForegroundListener(TuvoVoidFunc func);
TUVOGAME_EXPORT void Tuvogame_Games_setOnBecameBackgroundListener(TuvoVoidFunc func);
TUVOGAME_EXPORT void Tuvogame_Games_setOnAwakenListener(TuvoVoidFunc func);
TUVOGAME_EXPORT int Tuvogame_Games_checkAppInstalled(const char* packageName);
TUVOGAME_EXPORT void Tuvogame_Games_showToast(const char* text);
TUVOGAME_EXPORT int Tuvogame_Games_isMoreGame(void);
TUVOGAME_EXPORT int Tuvogame_Games_openMoreGame(void);
TUVOGAME_EXPORT int Tuvogame_Games_isExitGame(void);
TUVOGAME_EXPORT void Tuvogame_Games_openExitGame(TuvoBoolFunc func);
TUVOGAME_EXPORT void Tuvogame_Games_doGetAntiAddictionInfo(TuvoAntiAddictionFunc func);
TUVOGAME_EXPORT int Tuvogame_Games_isComment(void);
TUVOGAME_EXPORT int Tuvogame_Games_openComment(TuvoVoidFunc func);
TUVOGAME_EXPORT int Tuvogame_Games_checkJumpMarket(void);
TUVOGAME_EXPORT int Tuvogame_Games_checkJumpMarket2(int jumpType);
TUVOGAME_EXPORT int Tuvogame_Games_jumpMarket(TuvoVoidFunc func);
TUVOGAME_EXPORT int Tuvogame_Games_jumpMarket2(TuvoVoidFunc func, int jumpType);
TUVOGAME_EXPORT int Tuvogame_Games_jumpMarket3(TuvoVoidFunc func, int jumpType, const char* packageName);
TUVOGAME_EXPORT int Tuvogame_Games_isWhShare(void);
TUVOGAME_EXPORT int Tuvogame_Games_openWhShare(void);
TUVOGAME_EXPORT void Tuvogame_Games_getWhShareIconPath(char* buf, int size);
TUVOGAME_EXPORT int Tuvogame_Games_isBadWord(const char* text);
TUVOGAME_EXPORT void Tuvogame_Games_onPauseMusic(TuvoVoidFunc func);
TUVOGAME_EXPORT void Tuvogame_Games_onResumeMusic(TuvoVoidFunc func);
TUVOGAME_EXPORT int Tuvogame_Games_hasVibrator(void);
TUVOGAME_EXPORT void Tuvogame_Games_vibrate(int milliseconds, int amplitude);
TUVOGAME_EXPORT void Tuvogame_Games_cancelVibrate(void);
TUVOGAME_EXPORT void Tuvogame_Games_copyToClipboard(const char* text);
TUVOGAME_EXPORT void Tuvogame_Games_openUI(int type);
TUVOGAME_EXPORT void Tuvogame_Games_openUserAgreement(void);
TUVOGAME_EXPORT void Tuvogame_Games_openPrivacyPolicy(void);
TUVOGAME_EXPORT int Tuvogame_Games_isAppMustUserAgreement(void);
TUVOGAME_EXPORT int Tuvogame_Games_isShowUserAgreementBtn(void);
TUVOGAME_EXPORT int Tuvogame_Games_isAgreeUserAgreement(void);
TUVOGAME_EXPORT void Tuvogame_Games_setUserAgreement(int isAgree);
TUVOGAME_EXPORT void Tuvogame_Games_checkAuditing(TuvoIntFunc func);
TUVOGAME_EXPORT int Tuvogame_Games_checkSignature(void);
TUVOGAME_EXPORT void Tuvogame_Games_getUserId(char* buf, int size);
TUVOGAME_EXPORT void Tuvogame_Games_getDeviceUserId(char* buf, int size);
TUVOGAME_EXPORT void Tuvogame_Games_getDeviceId(char* buf, int size);
TUVOGAME_EXPORT void Tuvogame_Games_getModel(char* buf, int size);
TUVOGAME_EXPORT void Tuvogame_Games_getOSVersion(char* buf, int size);
TUVOGAME_EXPORT void Tuvogame_Games_getPackageName(char* buf, int size);
TUVOGAME_EXPORT void Tuvogame_Games_getAppName(char* buf, int size);
TUVOGAME_EXPORT void Tuvogame_Games_getVersionName(char* buf, int size);
TUVOGAME_EXPORT void Tuvogame_Games_getVersionCode(char* buf, int size);
TUVOGAME_EXPORT void Tuvogame_Games_getAppid(char* buf, int size);
TUVOGAME_EXPORT void Tuvogame_Games_getPrjectId(char* buf, int size);
TUVOGAME_EXPORT void Tuvogame_Games_getChannelId(char* buf, int size);
TUVOGAME_EXPORT int Tuvogame_Games_fetchPromoteAppData(const char* position);
TUVOGAME_EXPORT void Tuvogame_Games_getPromoteAppTitle(int id, char* buf, int size);
TUVOGAME_EXPORT void Tuvogame_Games_getPromoteAppDesc(int id, char* buf, int size);
TUVOGAME_EXPORT void Tuvogame_Games_getPromoteAppPosition(int id, char* buf, int size);
TUVOGAME_EXPORT void Tuvogame_Games_getPromoteAppIconUrl(int id, char* buf, int size);
TUVOGAME_EXPORT void Tuvogame_Games_getPromoteAppIconPath(int id, char* buf, int size);
TUVOGAME_EXPORT int Tuvogame_Games_openPromoteApp(int id);

/* ---- Ads by position name ---- */
TUVOGAME_EXPORT int Tuvogame_Ads_isAdReady(const char* name);
TUVOGAME_EXPORT int Tuvogame_Ads_isAdReady2(const char* name, const char* type);
TUVOGAME_EXPORT void Tuvogame_Ads_switchOnAd(void);
TUVOGAME_EXPORT void Tuvogame_Ads_switchOffAd(void);
TUVOGAME_EXPORT void Tuvogame_Ads_openAd(const char* name);
TUVOGAME_EXPORT void Tuvogame_Ads_openAd3(const char* name, TuvoAdResultFunc result, TuvoAdClosedFunc closed, int key);
TUVOGAME_EXPORT void Tuvogame_Ads_closeAd(const char* name);
TUVOGAME_EXPORT void Tuvogame_Ads_closeAllBannerAd(void);
TUVOGAME_EXPORT void Tuvogame_Ads_loadExpressAd(const char* name, int percentWidth, int percentHeight);
TUVOGAME_EXPORT void Tuvogame_Ads_openExpressAd(const char* name, int percentWidth, int percentHeight, int percentLeft,
                                                int percentTop, TuvoAdResultFunc result, TuvoAdClosedFunc closed, int key);
TUVOGAME_EXPORT void Tuvogame_Ads_getAdPositionParam(const char* name, const char* valueName, char* buf, int size);
TUVOGAME_EXPORT int Tuvogame_Ads_getVideoLimitOpenNum(void);

/* ---- Analytics (events are appended to the log file "analytics.log") ---- */
TUVOGAME_EXPORT void Tuvogame_Analytics_profileSignIn(const char* uid);
TUVOGAME_EXPORT void Tuvogame_Analytics_profileSignIn2(const char* provider, const char* uid);
TUVOGAME_EXPORT void Tuvogame_Analytics_profileSignOff(void);
TUVOGAME_EXPORT void Tuvogame_Analytics_setPlayerLevel(int level);
TUVOGAME_EXPORT void Tuvogame_Analytics_pay(int money, double coin, const char* payType);
TUVOGAME_EXPORT void Tuvogame_Analytics_pay2(int money, const char* item, int number, double price, const char* payType);
TUVOGAME_EXPORT void Tuvogame_Analytics_buy(const char* item, int number, double price);
TUVOGAME_EXPORT void Tuvogame_Analytics_use(const char* item, int number, double price);
TUVOGAME_EXPORT void Tuvogame_Analytics_bonus(double coin, int trigger);
TUVOGAME_EXPORT void Tuvogame_Analytics_bonus2(const char* item, int number, double price, int trigger);
TUVOGAME_EXPORT void Tuvogame_Analytics_startLevel(const char* level);
TUVOGAME_EXPORT void Tuvogame_Analytics_finishLevel(const char* level, const char* score);
TUVOGAME_EXPORT void Tuvogame_Analytics_failLevel(const char* level, const char* score);
TUVOGAME_EXPORT void Tuvogame_Analytics_event(const char* eventId);
TUVOGAME_EXPORT void Tuvogame_Analytics_event2(const char* eventId, const char* label);
TUVOGAME_EXPORT void Tuvogame_Analytics_event3(const char* eventId, TuvoCMap attributes);
TUVOGAME_EXPORT void Tuvogame_Analytics_event4(const char* eventId, TuvoCMap attributes, int duration);

/* ---- Share and Account ---- */
TUVOGAME_EXPORT int Tuvogame_Share_isEnableShare(void);
TUVOGAME_EXPORT int Tuvogame_Share_isSupportShare(void);
TUVOGAME_EXPORT int Tuvogame_Share_isSupportShare2(int platform);
TUVOGAME_EXPORT void Tuvogame_Share_quickShare(TuvoShareFunc func);
TUVOGAME_EXPORT int Tuvogame_Account_isSupportLogin(const char* loginType);
TUVOGAME_EXPORT void Tuvogame_Account_login(const char* loginType, TuvoLoginFunc func);

/* ---- GameRank: local rankings and per-player goods ---- */
TUVOGAME_EXPORT int Tuvogame_GameRank_updateRankInfoLocal(const char* modeId, const char* rankMode);
TUVOGAME_EXPORT int Tuvogame_GameRank_updateRankInfoNetSync(const char* modeId, const char* rankMode);
TUVOGAME_EXPORT int Tuvogame_GameRank_submitRankScoreSync(const char* modeId, const char* score);
TUVOGAME_EXPORT void Tuvogame_GameRank_getRankInfo(const char* modeId, const char* rankMode, TuvoRankItem** items, int* count);
TUVOGAME_EXPORT void Tuvogame_GameRank_cleanupRankInfo(TuvoRankItem** items);
TUVOGAME_EXPORT int Tuvogame_GameRank_getSelfRankId(const char* modeId, const char* rankMode);
TUVOGAME_EXPORT void Tuvogame_GameRank_getSelfRankScore(const char* modeId, const char* rankMode, char* buf, int size);
TUVOGAME_EXPORT void Tuvogame_GameRank_setDefaultUserInfo(const char* modeId, TuvoCMap userInfo);
TUVOGAME_EXPORT void Tuvogame_GameRank_getSelfInfo(const char* modeId, TuvoUserInfo** info);
TUVOGAME_EXPORT void Tuvogame_GameRank_cleanupUserInfo(TuvoUserInfo** info);
TUVOGAME_EXPORT int Tuvogame_GameRank_submitUserInfoSync(const char* modeId, TuvoCMap userInfo);
TUVOGAME_EXPORT void Tuvogame_GameRank_setDefaultGoodsNum(const char* modeId, int goodsId, int goodsNum);
TUVOGAME_EXPORT int Tuvogame_GameRank_getSelfGoods(const char* modeId, int goodsId, int defNum);
TUVOGAME_EXPORT void Tuvogame_GameRank_setSelfGoods(const char* modeId, int goodsId, int goodsNum);
TUVOGAME_EXPORT void Tuvogame_GameRank_addSelfGoods(const char* modeId, int goodsId, int goodsNum, int defNum);
TUVOGAME_EXPORT int Tuvogame_GameRank_useSelfGoods(const char* modeId, int goodsId, int goodsNum, int defNum);

/* ---- GameSign: dates are yyyymmdd in local time ---- */
TUVOGAME_EXPORT int Tuvogame_GameSign_getLastSignDate(const char* modeId);
TUVOGAME_EXPORT int Tuvogame_GameSign_getSignNum(const char* modeId);
TUVOGAME_EXPORT void Tuvogame_GameSign_resetSignNum(const char* modeId);
TUVOGAME_EXPORT int Tuvogame_GameSign_getCurrentDate(void);
TUVOGAME_EXPORT int Tuvogame_GameSign_isNeedSign(const char* modeId);
TUVOGAME_EXPORT int Tuvogame_GameSign_signSync(const char* modeId);
TUVOGAME_EXPORT int Tuvogame_GameSign_getIntervalDay(int date1, int date2);
TUVOGAME_EXPORT int Tuvogame_GameSign_getLastAndCurrentIntervalSignDay(const char* modeId);

/* ---- GamePreferences: a durable key-value store ---- */
TUVOGAME_EXPORT int Tuvogame_GamePreferences_getInt(const char* key, int defaultValue);
TUVOGAME_EXPORT void Tuvogame_GamePreferences_setInt(const char* key, int value, int flush);
TUVOGAME_EXPORT float Tuvogame_GamePreferences_getFloat(const char* key, float defaultValue);
TUVOGAME_EXPORT void Tuvogame_GamePreferences_setFloat(const char* key, float value, int flush);
TUVOGAME_EXPORT char* Tuvogame_GamePreferences_getString(const char* key, const char* defaultValue, TuvoCreateStringFunc create);
TUVOGAME_EXPORT void Tuvogame_GamePreferences_setString(const char* key, const char* value, int flush);
TUVOGAME_EXPORT void Tuvogame_GamePreferences_flush(void);
TUVOGAME_EXPORT int Tuvogame_GamePreferences_hasKey(const char* key);
TUVOGAME_EXPORT void Tuvogame_GamePreferences_deleteKey(const char* key, int flush);

/* ---- TuvoCrash: the report queue ---- */
TUVOGAME_EXPORT void Tuvogame_TuvoCrash_printLog(int priority, const char* text);
TUVOGAME_EXPORT void Tuvogame_TuvoCrash_setUserSceneTag(const char* userSceneTag);
TUVOGAME_EXPORT void Tuvogame_TuvoCrash_reportException(int category, const char* type, const char* msg, const char* traceback);
TUVOGAME_EXPORT void Tuvogame_TuvoCrash_reportException2(int category, const char* type, const char* msg, const char* traceback,
                                                         int quitProgram);

/* ---- Desktop extensions (absent on phones; the game treats them as optional) ---- */
/* What a desktop host shows. Any member may be null. An ad the host opens is answered with
 * tuvogame_desktop_adResult and, once it closes, tuvogame_desktop_adClosed, with its ticket. */
typedef struct TuvoDesktopHost {
  void (*showToast)(const char* text);
  void (*vibrate)(int milliseconds, int amplitude);
  void (*cancelVibrate)(void);
  int (*isAdReady)(const char* position);
  void (*openAd)(const char* position, int ticket);
  void (*closeAd)(const char* position);
  void (*copyToClipboard)(const char* text);
} TuvoDesktopHost;
TUVOGAME_EXPORT void tuvogame_desktop_setHost(const TuvoDesktopHost* host);
TUVOGAME_EXPORT void tuvogame_desktop_adResult(int ticket, int isSuccess, int preEcpm);
TUVOGAME_EXPORT void tuvogame_desktop_adClosed(int ticket, int isReward);
/* The window gained (1) or lost (0) the focus: foreground/background and music listeners. */
TUVOGAME_EXPORT void tuvogame_desktop_focusChanged(int focused);
/* The folder for the library's files; null or "" restores the default. */
TUVOGAME_EXPORT void tuvogame_desktop_setDataFolder(const char* folder);
/* The folder of the crash-report queue (created), written into buf. */
TUVOGAME_EXPORT void tuvogame_desktop_crashQueueFolder(char* buf, int size);
/* The queue's caps; 0 keeps a cap as it is. Defaults: 30 reports, 20 MB, 5 days. */
TUVOGAME_EXPORT void tuvogame_desktop_setCrashQueueLimits(int maxReports, long long maxBytes, int maxAgeSeconds);
/* Applies the caps now (oldest first); reports also trigger it. */
TUVOGAME_EXPORT void tuvogame_desktop_trimCrashQueue(void);
/* App name and version the library reports (defaults: the executable's name, "0"). */
TUVOGAME_EXPORT void tuvogame_desktop_setAppInfo(const char* appName, const char* versionName, int versionCode);

#ifdef __cplusplus
}
#endif
#endif /* TUVOGAME_H */
