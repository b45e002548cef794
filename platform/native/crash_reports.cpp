/*
 * Turns the raw crash files left in the queue folder into reports held by the native library.
 * ProcessPending clears half-written files, lets the library trim its queue, then parses,
 * symbolises, hands over and deletes each raw file, oldest first. List runs that pass before it
 * reads the finished reports, so a fresh crash is included.
 */
#include "platform/native/crash_reports.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/app_paths.h"
#include "engine/core/log.h"
#include "platform/native/crash_handler.h"
#include "platform/native/crash_symbolizer.h"
#include "platform/native/sdk_library.h"
#include "platform/native/sdk_loader.h"
#include "platform/native/tuvo_crash.h"
#include "platform/native/tuvo_utils.h"

namespace tuvogame {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, which ParseRawCrash rejects for lacking
// the magic line.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A folder that cannot be opened gives an empty list, because the iterator then starts at its end.
std::vector<fs::path> FilesEndingIn(const std::string& folder, const std::string& suffix) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error))
    if (entry.is_regular_file(error) && EndsWith(entry.path().filename().string(), suffix)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());  // names begin with the time: oldest first
  return files;
}

}  // namespace

// NotSupportedException from either library call selects the fallback folder.
std::string CrashReports::QueueFolder() {
  try {
    SdkLoader::ShareDataFolder();
    return TuvoUtils::ReadBuffer<4096>(TUVO_NATIVE(tuvogame_desktop_crashQueueFolder));
  } catch (const NotSupportedException&) {
    return engine::AppPaths::Get().DataFolder() + "/crash_reports";
  }
}

int CrashReports::ProcessPending() {
  std::string folder = QueueFolder();
  std::error_code error;
  // A raw report still under its temporary name was cut off by the death of its process.
  for (const fs::path& tmp : FilesEndingIn(folder, std::string(CrashHandler::kRawSuffix) + ".tmp")) fs::remove(tmp, error);
  // The library's caps first, so a burst of crashes is not symbolised only to be dropped.
  try {
    TUVO_NATIVE(tuvogame_desktop_trimCrashQueue)();
  } catch (const NotSupportedException&) {
  }
  int handed = 0;
  // The suffix must end the name, so "x.native.tmp" does not match here. A file is deleted once it
  // is handed over or found unreadable. When the library lacks the report call, the early return
  // skips the delete, so this file and the later ones wait for the next run.
  for (const fs::path& path : FilesEndingIn(folder, CrashHandler::kRawSuffix)) {
    std::optional<RawCrash> crash = ParseRawCrash(ReadFile(path));
    if (crash) {
      CrashSummary summary = Summarize(*crash, Symbolize(*crash));
      try {
        TuvoCrash::reportNativeCrash(summary.name, summary.reason, summary.trace);
      } catch (const NotSupportedException& e) {
        engine::Log::Warning(std::string("Crash report kept for later: ") + e.what());
        return handed;
      }
      ++handed;
    } else {
      engine::Log::Warning("Dropping an unreadable crash report: " + path.string());
    }
    fs::remove(path, error);
  }
  return handed;
}

std::vector<std::string> CrashReports::List() {
  ProcessPending();
  std::vector<std::string> reports;
  for (const fs::path& path : FilesEndingIn(QueueFolder(), ".report")) reports.push_back(ReadFile(path));
  return reports;
}

}  // namespace tuvogame
