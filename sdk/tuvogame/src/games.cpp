// Tuvogame_Games_*: device and app information from the system, and the host's features,
// handed to the desktop host when one is registered.
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "internal.h"

namespace tuvolib {

namespace {

// Guards the globals below. Functions that call out to the host or the game copy what they need
// under it and release it first.
std::mutex g_mutex;
TuvoDesktopHost g_host{};                 // the registered host; all null without one
std::string g_appName;                    // setAppInfo, else the executable's name
std::string g_versionName = "0";
int g_versionCode = 0;
TuvoVoidFunc g_foreground = nullptr, g_background = nullptr, g_awaken = nullptr;
TuvoVoidFunc g_pauseMusic = nullptr, g_resumeMusic = nullptr;
std::string g_clipboard;                  // the last copied text without a host

// The casts to unsigned char matter: isspace is undefined for negative values, which bytes above
// 127 can be where char is signed.
std::string Trimmed(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  size_t begin = 0;
  while (begin < text.size() && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  return text.substr(begin);
}

// FNV-1a over text with a seed, as 16 hex digits: ids derived from the machine id without
// handing the machine id itself out.
std::string Hash64(const std::string& text, uint64_t seed) {
  // The seed changes the starting state, so the same text gives different ids for different
  // purposes. Changing the seeds, the constants or the hashed text changes the ids of existing
  // installations.
  uint64_t h = 1469598103934665603ULL ^ seed;
  for (unsigned char c : text) {
    h ^= c;
    // The product wraps modulo 2^64, which unsigned arithmetic guarantees.
    h *= 1099511628211ULL;
  }
  char out[17];
  std::snprintf(out, sizeof(out), "%016llx", static_cast<unsigned long long>(h));
  return out;
}

// Tries the two id files in turn, then the host name. On a machine that gets as far as the host
// name, renaming it changes the ids derived here.
std::string MachineId() {
  std::string id = Trimmed(ReadTextFile("/etc/machine-id"));
  if (id.empty()) id = Trimmed(ReadTextFile("/var/lib/dbus/machine-id"));
  if (id.empty()) {
    char host[256] = {};
    // One byte less than the buffer is offered, because gethostname need not terminate a name it
    // cuts; the zeroed last byte does.
    gethostname(host, sizeof(host) - 1);
    id = host;
  }
  return id;
}

// The link names the running binary whatever argv[0] says. If it cannot be read, the name is
// "game".
std::string ExecutableName() {
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string("game") : exe.filename().string();
}

std::string AppName() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // ExecutableName takes no lock, so it can be called while this one is held.
  return g_appName.empty() ? ExecutableName() : g_appName;
}

std::string OsVersion() {
  std::istringstream release(ReadTextFile("/etc/os-release"));
  std::string line;
  std::string pretty;
  // The prefix is 12 characters long, and rfind with position 0 tests just the start of the line.
  // If the key occurs twice, the last one wins.
  while (std::getline(release, line))
    if (line.rfind("PRETTY_NAME=", 0) == 0) pretty = line.substr(12);
  pretty.erase(std::remove(pretty.begin(), pretty.end(), '"'), pretty.end());
  utsname name{};
  uname(&name);
  std::string kernel = std::string(name.sysname) + " " + name.release;
  // With PRETTY_NAME="Some Linux 1" and kernel release 6.1.0 this gives "Some Linux 1 (Linux
  // 6.1.0)"; without a pretty name it is the kernel part alone.
  return pretty.empty() ? kernel : pretty + " (" + kernel + ")";
}

std::string Model() {
  std::string vendor = Trimmed(ReadTextFile("/sys/devices/virtual/dmi/id/sys_vendor"));
  std::string product = Trimmed(ReadTextFile("/sys/devices/virtual/dmi/id/product_name"));
  // A vendor without a product is not used; the result is then the machine type, such as x86_64.
  if (!product.empty()) return vendor.empty() ? product : vendor + " " + product;
  utsname name{};
  uname(&name);
  return name.machine;
}

bool OnPath(const std::string& program) {
  // A name with a slash would lead out of the PATH folders, so it is refused, as is an empty one.
  if (program.empty() || program.find('/') != std::string::npos) return false;
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

void NotHere(const char* what) { Say(std::string(what) + " is not on this platform"); }

// Puts a listener on the app-thread queue instead of calling it on the current thread. A null
// listener queues nothing.
void CallLater(TuvoVoidFunc func) {
  if (func) PostToApp([func] { func(); });
}

}  // namespace

// Returns a copy, so the host's functions are called without the lock and may call back into this
// library. A copy taken before the host is replaced still holds the old functions, so they must
// stay callable for a while.
TuvoDesktopHost Host() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_host;
}

// The user number is part of the text, so two accounts on one machine get different ids.
std::string DeviceUserId() { return Hash64(MachineId() + ":" + std::to_string(getuid()), 0x7475766fULL); }

}  // namespace tuvolib

using namespace tuvolib;

extern "C" {

void tuvogame_desktop_setHost(const TuvoDesktopHost* host) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // The struct is copied, so the caller need not keep it. Null removes the host, and the fallbacks
  // apply again.
  g_host = host ? *host : TuvoDesktopHost{};
}

// A null or empty app name brings back the executable's name, and a null or empty version becomes
// "0".
void tuvogame_desktop_setAppInfo(const char* appName, const char* versionName, int versionCode) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_appName = Str(appName);
  g_versionName = versionName && *versionName ? versionName : "0";
  g_versionCode = versionCode;
}

void tuvogame_desktop_focusChanged(int focused) {
  TuvoVoidFunc state, music;
  {
    // The listeners are copied here and queued after the lock is released. PostToApp calls the
    // game's request function straight away, and that function could come back into code that
    // needs this mutex.
    std::lock_guard<std::mutex> lock(g_mutex);
    state = focused ? g_foreground : g_background;
    music = focused ? g_resumeMusic : g_pauseMusic;
  }
  // Queued before the music listener, so the game learns of the focus change first. A listener
  // replaced after this point is still called once from the queue.
  CallLater(state);
  CallLater(music);
}

void Tuvogame_Games_getSafeInsets(float* left, float* top, float* right, float* bottom) {
  // A desktop window has no notch or rounded corners.
  for (float* inset : {left, top, right, bottom})
    if (inset) *inset = 0.0f;
}

// The desktop shows no splash screen: it is finished at once.
void Tuvogame_Games_onSplashScreenFinish(TuvoVoidFunc func) { CallLater(func); }

// Null clears the listener; the same holds for the other setters.
void Tuvogame_Games_setOnBecameForegroundListener(TuvoVoidFunc func) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_foreground = func;
}
void Tuvogame_Games_setOnBecameBackgroundListener(TuvoVoidFunc func) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_background = func;
}
// A desktop game is never woken by another app.
void Tuvogame_Games_setOnAwakenListener(TuvoVoidFunc func) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_awaken = func;
}

// The package name is taken as a program name: "foo" counts as installed when an executable foo
// lies in a PATH folder.
int Tuvogame_Games_checkAppInstalled(const char* packageName) { return OnPath(Str(packageName)) ? 1 : 0; }

void Tuvogame_Games_showToast(const char* text) {
  TuvoDesktopHost host = Host();
  // Without a host, or with one that shows no toasts, the text goes to stderr.
  if (host.showToast)
    host.showToast(text ? text : "");
  else
    Say("toast: " + Str(text));
}

int Tuvogame_Games_isMoreGame(void) { return 0; }
int Tuvogame_Games_openMoreGame(void) {
  NotHere("the more-games page");
  return 0;
}
// No exit dialog of its own: closing the window is the confirmation.
int Tuvogame_Games_isExitGame(void) { return 0; }
void Tuvogame_Games_openExitGame(TuvoBoolFunc func) {
  // Answers 1 at the next dispatch, never from inside this call.
  if (func) PostToApp([func] { func(1); });
}
void Tuvogame_Games_doGetAntiAddictionInfo(TuvoAntiAddictionFunc func) {
  // The error still arrives through the callback, so a game waiting for the answer can go on.
  if (func) PostToApp([func] { func(TUVOGAME_ERR_NOT_ON_PLATFORM, "", 0); });
}
int Tuvogame_Games_isComment(void) { return 0; }
int Tuvogame_Games_openComment(TuvoVoidFunc) {
  NotHere("the comment page");
  return 0;
}
int Tuvogame_Games_checkJumpMarket(void) { return 0; }
int Tuvogame_Games_checkJumpMarket2(int) { return 0; }
// The callback is dropped without being called; the return value 0 is the whole answer. The two
// longer forms forward here and ignore their extra arguments.
int Tuvogame_Games_jumpMarket(TuvoVoidFunc) {
  NotHere("the market page");
  return 0;
}
int Tuvogame_Games_jumpMarket2(TuvoVoidFunc func, int) { return Tuvogame_Games_jumpMarket(func); }
int Tuvogame_Games_jumpMarket3(TuvoVoidFunc func, int, const char*) { return Tuvogame_Games_jumpMarket(func); }
int Tuvogame_Games_isWhShare(void) { return 0; }
int Tuvogame_Games_openWhShare(void) {
  NotHere("sharing");
  return 0;
}
// Writes an empty string rather than leaving buf untouched, so the caller can read it as text.
void Tuvogame_Games_getWhShareIconPath(char* buf, int size) { WriteOut(buf, size, ""); }

// Words listed one a line in "badwords.txt" of the data folder, matched case-insensitively.
int Tuvogame_Games_isBadWord(const char* text) {
  auto lower = [](std::string s) {
    // Works byte by byte through unsigned char, which tolower requires.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
  };
  std::string subject = lower(Str(text));
  // The list is read again at each call, so an edited file counts from the next check. A missing
  // file reads as empty and no text is refused.
  std::istringstream words(ReadTextFile(DataFolder() + "/badwords.txt"));
  std::string word;
  while (std::getline(words, word)) {
    word = lower(Trimmed(word));
    // Matches inside words too: "bad" also catches "badge". Blank lines must be skipped, since an
    // empty word is found in every text.
    if (!word.empty() && subject.find(word) != std::string::npos) return 1;
  }
  return 0;
}

void Tuvogame_Games_onPauseMusic(TuvoVoidFunc func) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_pauseMusic = func;
}
void Tuvogame_Games_onResumeMusic(TuvoVoidFunc func) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_resumeMusic = func;
}

// A host counts as having a vibrator when it supplies the vibrate function.
int Tuvogame_Games_hasVibrator(void) { return Host().vibrate ? 1 : 0; }
void Tuvogame_Games_vibrate(int milliseconds, int amplitude) {
  // Runs on the calling thread, not through the app-thread queue. Without the function the request
  // is dropped.
  if (auto vibrate = Host().vibrate) vibrate(milliseconds, amplitude);
}
void Tuvogame_Games_cancelVibrate(void) {
  if (auto cancel = Host().cancelVibrate) cancel();
}
void Tuvogame_Games_copyToClipboard(const char* text) {
  // The fallback text below is kept just when the host has no clipboard function.
  if (auto copy = Host().copyToClipboard) {
    copy(text ? text : "");
    return;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  g_clipboard = Str(text);
}
void Tuvogame_Games_openUI(int type) { NotHere(("the host page " + std::to_string(type)).c_str()); }
void Tuvogame_Games_openUserAgreement(void) { NotHere("the user agreement page"); }
void Tuvogame_Games_openPrivacyPolicy(void) { NotHere("the privacy policy page"); }
int Tuvogame_Games_isAppMustUserAgreement(void) { return 0; }
int Tuvogame_Games_isShowUserAgreementBtn(void) { return 0; }
// The consent is kept in the preferences, so it survives a restart; 0 stands until one is stored.
int Tuvogame_Games_isAgreeUserAgreement(void) { return Tuvogame_GamePreferences_getInt("tuvogame.userAgreement", 0); }
void Tuvogame_Games_setUserAgreement(int isAgree) {
  // Any non-zero consent is stored as 1. The last argument has no effect, as setInt ignores it and
  // writes at once.
  Tuvogame_GamePreferences_setInt("tuvogame.userAgreement", isAgree ? 1 : 0, 1);
}
// A desktop build is never under a store's review.
void Tuvogame_Games_checkAuditing(TuvoIntFunc func) {
  // The answer 0 goes through the queue, so the callback does not run before this function
  // returns.
  if (func) PostToApp([func] { func(0); });
}
// Desktop builds carry no signing certificate to check.
int Tuvogame_Games_checkSignature(void) { return 1; }

// The same value as the device user id: there is no separate account here.
void Tuvogame_Games_getUserId(char* buf, int size) { WriteOut(buf, size, DeviceUserId()); }
void Tuvogame_Games_getDeviceUserId(char* buf, int size) { WriteOut(buf, size, DeviceUserId()); }
// Uses another seed and leaves out the user number, so all accounts on the machine share this id,
// and it does not match the user id.
void Tuvogame_Games_getDeviceId(char* buf, int size) { WriteOut(buf, size, Hash64(MachineId(), 0x6465766963ULL)); }
void Tuvogame_Games_getModel(char* buf, int size) { WriteOut(buf, size, Model()); }
void Tuvogame_Games_getOSVersion(char* buf, int size) { WriteOut(buf, size, OsVersion()); }
// An executable named foo with no app name set gives "desktop.foo".
void Tuvogame_Games_getPackageName(char* buf, int size) { WriteOut(buf, size, "desktop." + AppName()); }
void Tuvogame_Games_getAppName(char* buf, int size) { WriteOut(buf, size, AppName()); }
void Tuvogame_Games_getVersionName(char* buf, int size) {
  // The lock covers the copy because setAppInfo may replace the string meanwhile. WriteOut takes
  // no lock of its own.
  std::lock_guard<std::mutex> lock(g_mutex);
  WriteOut(buf, size, g_versionName);
}
void Tuvogame_Games_getVersionCode(char* buf, int size) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // The code is handed out as decimal text, 0 until the game sets one.
  WriteOut(buf, size, std::to_string(g_versionCode));
}
void Tuvogame_Games_getAppid(char* buf, int size) { WriteOut(buf, size, "desktop." + AppName()); }
void Tuvogame_Games_getPrjectId(char* buf, int size) { WriteOut(buf, size, AppName()); }
void Tuvogame_Games_getChannelId(char* buf, int size) { WriteOut(buf, size, "desktop"); }

// The desktop promotes no other apps.
int Tuvogame_Games_fetchPromoteAppData(const char*) { return 0; }
// These getters ignore the index and give empty strings, in line with the count of 0 above.
void Tuvogame_Games_getPromoteAppTitle(int, char* buf, int size) { WriteOut(buf, size, ""); }
void Tuvogame_Games_getPromoteAppDesc(int, char* buf, int size) { WriteOut(buf, size, ""); }
void Tuvogame_Games_getPromoteAppPosition(int, char* buf, int size) { WriteOut(buf, size, ""); }
void Tuvogame_Games_getPromoteAppIconUrl(int, char* buf, int size) { WriteOut(buf, size, ""); }
void Tuvogame_Games_getPromoteAppIconPath(int, char* buf, int size) { WriteOut(buf, size, ""); }
int Tuvogame_Games_openPromoteApp(int) { return 0; }

}  // extern "C"
