// Tuvogame_Ads_*: ads are shown by the desktop host. Without a host, or while ads are
// switched off, a request is answered "not filled" (isSuccess 0) on the app thread.
// Position parameters come from "ad_positions.ini" in the data folder: lines
// "<position>.<name>=<value>".
#include <atomic>
#include <map>
#include <mutex>
#include <sstream>

#include "internal.h"

namespace tuvolib {

namespace {

struct Pending {
  TuvoAdResultFunc result = nullptr;  // the game's result function
  TuvoAdClosedFunc closed = nullptr;  // the game's closed function
  int key = 0;                        // the game's key, echoed back
};

std::mutex g_mutex;
std::map<int, Pending> g_pending;  // by ticket
int g_nextTicket = 0;
std::atomic<bool> g_switchedOn{true};

void Request(const char* name, TuvoAdResultFunc result, TuvoAdClosedFunc closed, int key) {
  TuvoDesktopHost host = Host();
  if (!g_switchedOn.load() || !host.openAd) {
    if (result) PostToApp([result, key] { result(0, 0, key); });
    return;
  }
  int ticket;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    ticket = ++g_nextTicket;
    g_pending[ticket] = Pending{result, closed, key};
  }
  host.openAd(name ? name : "", ticket);
}

std::string PositionParam(const std::string& name, const std::string& valueName) {
  std::istringstream lines(ReadTextFile(DataFolder() + "/ad_positions.ini"));
  std::string line;
  const std::string prefix = name + "." + valueName + "=";
  while (std::getline(lines, line))
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  return {};
}

}  // namespace

}  // namespace tuvolib

using namespace tuvolib;

extern "C" {

void tuvogame_desktop_adResult(int ticket, int isSuccess, int preEcpm) {
  Pending pending;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_pending.find(ticket);
    if (it == g_pending.end()) return;
    pending = it->second;
    if (!isSuccess) g_pending.erase(it);  // a failed ad never closes
  }
  if (pending.result) PostToApp([pending, isSuccess, preEcpm] { pending.result(isSuccess ? 1 : 0, preEcpm, pending.key); });
}

void tuvogame_desktop_adClosed(int ticket, int isReward) {
  Pending pending;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_pending.find(ticket);
    if (it == g_pending.end()) return;
    pending = it->second;
    g_pending.erase(it);
  }
  if (pending.closed) PostToApp([pending, isReward] { pending.closed(isReward ? 1 : 0, pending.key); });
}

int Tuvogame_Ads_isAdReady(const char* name) {
  TuvoDesktopHost host = Host();
  return g_switchedOn.load() && host.isAdReady && host.isAdReady(name ? name : "") ? 1 : 0;
}
int Tuvogame_Ads_isAdReady2(const char* name, const char*) { return Tuvogame_Ads_isAdReady(name); }
void Tuvogame_Ads_switchOnAd(void) { g_switchedOn.store(true); }
void Tuvogame_Ads_switchOffAd(void) { g_switchedOn.store(false); }
void Tuvogame_Ads_openAd(const char* name) { Request(name, nullptr, nullptr, 0); }
void Tuvogame_Ads_openAd3(const char* name, TuvoAdResultFunc result, TuvoAdClosedFunc closed, int key) {
  Request(name, result, closed, key);
}
void Tuvogame_Ads_closeAd(const char* name) {
  if (auto close = Host().closeAd) close(name ? name : "");
}
void Tuvogame_Ads_closeAllBannerAd(void) { Tuvogame_Ads_closeAd("banner"); }
// Nothing to load ahead on the desktop: the host makes its ads when asked.
void Tuvogame_Ads_loadExpressAd(const char*, int, int) {}
void Tuvogame_Ads_openExpressAd(const char* name, int, int, int, int, TuvoAdResultFunc result, TuvoAdClosedFunc closed,
                                int key) {
  Request(name, result, closed, key);
}
void Tuvogame_Ads_getAdPositionParam(const char* name, const char* valueName, char* buf, int size) {
  WriteOut(buf, size, PositionParam(Str(name), Str(valueName)));
}
// The daily limit of rewarded videos ("video.limit_open_num"); -1 for no limit.
int Tuvogame_Ads_getVideoLimitOpenNum(void) {
  std::string value = PositionParam("video", "limit_open_num");
  try {
    return value.empty() ? -1 : std::stoi(value);
  } catch (const std::exception&) {
    return -1;
  }
}

}  // extern "C"
