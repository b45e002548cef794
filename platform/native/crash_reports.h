#pragma once
// The crash-report queue as the game sees it: where it is, turning the raw reports that the
// crash handler left (a crash of an earlier run) into symbolised reports in the native
// library, and listing the queued reports (quillo --crash-reports).
#include <string>
#include <vector>

namespace tuvogame {

class CrashReports {
 public:
  // The library's queue folder (the desktop library tells it), else "crash_reports" in the
  // game's data folder.
  static std::string QueueFolder();
  // Symbolises every complete raw report in the folder, hands it to the library and removes
  // it; leftovers of a death during writing are removed. Returns how many were handed over.
  static int ProcessPending();
  // The queued reports' texts, oldest first (raw reports are processed first).
  static std::vector<std::string> List();
};

}  // namespace tuvogame
