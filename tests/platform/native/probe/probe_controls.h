#pragma once
// What the stand-in library records and how a test steers it (probe_state()).
#include <array>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sdk/tuvogame/tuvogame.h"

struct ProbeReport {
  int category;
  std::string type;
  std::string msg;
  std::string trace;
  int quit;
};

struct ProbeState {
  // ads
  std::string lastAdName;
  TuvoAdResultFunc adResult = nullptr;
  TuvoAdClosedFunc adClosed = nullptr;
  std::vector<int> adKeys;
  // Kept in the order w, h, l, t.
  std::array<int, 4> expressArgs{};
  std::string adParam;
  // games
  std::vector<std::string> toasts;
  std::vector<int> bufferSizes;
  std::string iconPath;
  int promoteId = 0;
  TuvoVoidFunc splash = nullptr, foreground = nullptr, jumpReturn = nullptr;
  TuvoIntFunc auditing = nullptr;
  // rankings
  int rankCount = 0;
  // The array last handed out. Once the cleanup call has freed it, only its address may be
  // compared.
  TuvoRankItem* rankArray = nullptr;
  std::vector<TuvoRankItem*> rankCleanups;
  std::vector<TuvoUserInfo*> userCleanups;
  std::vector<std::thread::id> syncThreads;
  std::string mapUser;
  TuvoCMap mapPassed = nullptr;
  // maps
  std::vector<std::pair<std::string, std::string>> mapPairs;
  std::vector<TuvoCMap> mapCleanups;
  // share, account
  std::vector<TuvoShareFunc> shares;
  TuvoLoginFunc login = nullptr;
  // crash reports
  std::vector<std::pair<int, std::string>> printed;
  std::vector<ProbeReport> reports;
};

extern "C" ProbeState* probe_state(void);
