// A stand-in native library for the binding's tests: it exports a part of the library's
// functions, records what the binding hands it and answers as a test tells it (probe_*), so
// that keys, slots, record layouts and cleanup calls can be checked, including answers the
// desktop library never gives (a repeated key, a foreign key). The functions it lacks are
// the binding's missing-function case.
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "sdk/tuvogame/tuvogame.h"
#include "probe_controls.h"

namespace {
// Every exported function that keeps or looks up something uses this one instance without a lock,
// so a test that calls in from a worker has to join it before reading.
ProbeState g_state;

// The copy comes from malloc, so it has to be released with free, as cleanupRankInfo does.
char* Dup(const char* text) { return strdup(text); }
// Cuts the text to the caller's buffer. strncpy writes no terminator when the text fills the
// buffer, hence the forced last byte: "probe-user" with size 4 gives "pro". The size must be at
// least 1.
void Out(char* buf, int size, const std::string& text) {
  std::strncpy(buf, text.c_str(), static_cast<size_t>(size));
  buf[size - 1] = '\0';
}
}  // namespace

extern "C" {

// Hands out the live state rather than a copy, so a test that assigns a fresh ProbeState through
// the pointer resets what the functions below see.
TUVOGAME_EXPORT ProbeState* probe_state(void) { return &g_state; }

// ---- ads ----
TUVOGAME_EXPORT void Tuvogame_Ads_openAd3(const char* name, TuvoAdResultFunc result, TuvoAdClosedFunc closed, int key) {
  g_state.lastAdName = name;
  g_state.adResult = result;
  g_state.adClosed = closed;
  // Keys pile up while the two callbacks keep only the latest value, so a test can compare the
  // keys of several calls and answer with whichever it likes.
  g_state.adKeys.push_back(key);
}
TUVOGAME_EXPORT void Tuvogame_Ads_openExpressAd(const char* name, int w, int h, int l, int t, TuvoAdResultFunc result,
                                                TuvoAdClosedFunc closed, int key) {
  // Only the layout is stored here. The rest goes through openAd3, so express ads land in the same
  // adKeys list.
  g_state.expressArgs = {w, h, l, t};
  Tuvogame_Ads_openAd3(name, result, closed, key);
}
TUVOGAME_EXPORT void Tuvogame_Ads_getAdPositionParam(const char*, const char*, char* buf, int size) {
  Out(buf, size, g_state.adParam);
}

// ---- games ----
TUVOGAME_EXPORT void Tuvogame_Games_showToast(const char* text) { g_state.toasts.push_back(text); }
TUVOGAME_EXPORT void Tuvogame_Games_getDeviceUserId(char* buf, int size) {
  // The offered size is noted before writing, which lets a test check the buffer the binding
  // allocates.
  g_state.bufferSizes.push_back(size);
  Out(buf, size, "probe-user");
}
TUVOGAME_EXPORT void Tuvogame_Games_getWhShareIconPath(char* buf, int size) {
  g_state.bufferSizes.push_back(size);
  Out(buf, size, g_state.iconPath);
}
TUVOGAME_EXPORT int Tuvogame_Games_fetchPromoteAppData(const char*) { return g_state.promoteId; }
TUVOGAME_EXPORT void Tuvogame_Games_getPromoteAppIconPath(int, char* buf, int size) { Out(buf, size, g_state.iconPath); }
TUVOGAME_EXPORT void Tuvogame_Games_onSplashScreenFinish(TuvoVoidFunc f) { g_state.splash = f; }
TUVOGAME_EXPORT void Tuvogame_Games_setOnBecameForegroundListener(TuvoVoidFunc f) { g_state.foreground = f; }
// Reports success at once but only stores the callback; the return from the market happens when
// the test calls jumpReturn.
TUVOGAME_EXPORT int Tuvogame_Games_jumpMarket(TuvoVoidFunc f) {
  g_state.jumpReturn = f;
  return 1;
}
// The int is dropped, and the callback shares the jumpReturn slot with jumpMarket.
TUVOGAME_EXPORT int Tuvogame_Games_jumpMarket2(TuvoVoidFunc f, int) { return Tuvogame_Games_jumpMarket(f); }
TUVOGAME_EXPORT void Tuvogame_Games_checkAuditing(TuvoIntFunc f) { g_state.auditing = f; }
// Four different values, so that two swapped edges show up in a test.
TUVOGAME_EXPORT void Tuvogame_Games_getSafeInsets(float* l, float* t, float* r, float* b) {
  *l = 1;
  *t = 2;
  *r = 3;
  *b = 4;
}

// ---- rankings: records in the library's C layout ----
TUVOGAME_EXPORT void Tuvogame_GameRank_getRankInfo(const char*, const char*, TuvoRankItem** items, int* count) {
  *count = g_state.rankCount;
  *items = nullptr;
  // For a count of zero or less the caller gets a null array, and rankArray keeps its earlier
  // value.
  if (g_state.rankCount <= 0) return;
  auto* array = static_cast<TuvoRankItem*>(std::calloc(static_cast<size_t>(g_state.rankCount), sizeof(TuvoRankItem)));
  for (int i = 0; i < g_state.rankCount; ++i) {
    std::string n = std::to_string(i + 1);
    array[i] = TuvoRankItem{i + 1, Dup(("u" + n).c_str()), Dup(("name" + n).c_str()), i % 2,
                            Dup(("http://img/" + n).c_str()), Dup((n + "00").c_str())};
  }
  *items = array;
  g_state.rankArray = array;
}
// The loop relies on rankCount being the same as when the array was made, so a test must not
// change it in between. With a count of 0 the null array is recorded, the loop is skipped and free
// does nothing.
TUVOGAME_EXPORT void Tuvogame_GameRank_cleanupRankInfo(TuvoRankItem** items) {
  // Noted before the memory is freed, so a test can match it against rankArray.
  g_state.rankCleanups.push_back(*items);
  for (int i = 0; i < g_state.rankCount; ++i)
    for (const char* s : {(*items)[i].userId, (*items)[i].userName, (*items)[i].headImgUrl, (*items)[i].score})
      std::free(const_cast<char*>(s));
  std::free(*items);
  *items = nullptr;
}
TUVOGAME_EXPORT void Tuvogame_GameRank_getSelfInfo(const char*, TuvoUserInfo** info) {
  // Static storage keeps the record valid after the return. It must not be freed, so
  // cleanupUserInfo only notes the address and clears the caller's pointer.
  static TuvoUserInfo record{"me", "Player", 1, "http://img/me", "12", "340"};
  *info = &record;
}
TUVOGAME_EXPORT void Tuvogame_GameRank_cleanupUserInfo(TuvoUserInfo** info) {
  g_state.userCleanups.push_back(*info);
  *info = nullptr;
}
TUVOGAME_EXPORT int Tuvogame_GameRank_submitRankScoreSync(const char*, const char* score) {
  // Shows a test which thread the binding made this blocking call on.
  g_state.syncThreads.push_back(std::this_thread::get_id());
  return std::atoi(score);
}
TUVOGAME_EXPORT void Tuvogame_GameRank_setDefaultUserInfo(const char* mode, TuvoCMap map) {
  g_state.mapUser = mode;
  g_state.mapPassed = map;
}

// ---- string maps ----
TUVOGAME_EXPORT TuvoCMap tuvogame_cmap_init_str_str(void) {
  // There is a single map: each init empties it and returns the same address, so two maps cannot
  // be filled side by side.
  g_state.mapPairs.clear();
  return &g_state.mapPairs;
}
TUVOGAME_EXPORT void tuvogame_cmap_setValue_str_str(TuvoCMap, const char* key, const char* value) {
  g_state.mapPairs.emplace_back(key, value);
}
// The pairs stay in place, so a test can still read them after the binding has cleaned up.
TUVOGAME_EXPORT void tuvogame_cmap_cleanup(TuvoCMap map) { g_state.mapCleanups.push_back(map); }

// ---- preferences ----
TUVOGAME_EXPORT char* Tuvogame_GamePreferences_getString(const char* key, const char* def, TuvoCreateStringFunc create) {
  // The caller's function makes the returned string. The temporary lives until that call is over,
  // so its pointer is valid throughout; key "a" with default "b" yields "a=b".
  return create((std::string(key) + "=" + def).c_str());
}

// ---- share and account ----
TUVOGAME_EXPORT void Tuvogame_Share_quickShare(TuvoShareFunc f) { g_state.shares.push_back(f); }
TUVOGAME_EXPORT void Tuvogame_Account_login(const char*, TuvoLoginFunc f) { g_state.login = f; }

// ---- crash reports ----
TUVOGAME_EXPORT void Tuvogame_TuvoCrash_printLog(int priority, const char* text) {
  g_state.printed.emplace_back(priority, text);
}
TUVOGAME_EXPORT void Tuvogame_TuvoCrash_reportException2(int category, const char* type, const char* msg, const char* trace,
                                                         int quit) {
  // The text is copied into strings, so the report outlives the caller's buffers. The three
  // pointers must not be null.
  g_state.reports.push_back(ProbeReport{category, type, msg, trace, quit});
}

}  // extern "C"
