// Tuvogame_TuvoCrash_*: crash reports are files in the queue folder ("crash_reports" in the
// data folder), written under a temporary name and renamed when complete. The queue is capped
// in count, bytes and age; the oldest reports go first. The game's raw reports of native
// crashes (".native") share the folder and the caps until the game has symbolised them.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "internal.h"

namespace tuvolib {
namespace {

namespace fs = std::filesystem;

// Guards the scene tag and the three limits, and lets one Trim run at a time. It is not recursive,
// so Trim must be called without it.
std::mutex g_mutex;
std::string g_sceneTag;
int g_maxReports = 30;
// The defaults are 30 reports, 20971520 bytes and 432000 seconds, which is five days.
long long g_maxBytes = 20LL * 1024 * 1024;
int g_maxAgeSeconds = 5 * 24 * 3600;
// Tells apart reports that one process writes within the same second, from whichever threads.
std::atomic<unsigned> g_sequence{0};

const char* PriorityName(int priority) {
  static const char* names[] = {"Log", "Debug", "Info", "Warn", "Assert", "Error", "Exception"};
  // A priority outside 0 to 6 falls back to "Log" rather than reading past the table.
  return priority >= 0 && priority < 7 ? names[priority] : "Log";
}

// Matches on the end of the name, so a report still being written as ".report.tmp" is neither
// counted nor deleted under its writer.
bool IsQueued(const fs::path& path) {
  std::string name = path.filename().string();
  auto ends = [&](const std::string& suffix) {
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  return ends(".report") || ends(".native");
}

std::string Stamp(std::time_t when) {
  char text[32];
  std::tm utc{};
  gmtime_r(&when, &utc);
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Walks the queue from the newest file to the oldest, keeping a file while count, bytes and age
// allow it. A removed file adds nothing to the totals. With a cap of 20 bytes and sizes 12, 10 and
// 5 from newest to oldest, 12 stays, 10 would make 22 and goes, and 5 makes 17 and stays.
void Trim() {
  std::lock_guard<std::mutex> lock(g_mutex);
  struct Entry {
    fs::path path;
    fs::file_time_type time;
    uintmax_t size;
  };
  std::vector<Entry> entries;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(CrashQueueFolder(), error)) {
    if (!entry.is_regular_file(error) || !IsQueued(entry.path())) continue;
    entries.push_back({entry.path(), entry.last_write_time(error), entry.file_size(error)});
  }
  // Newest first; names begin with the time, which breaks ties within one clock tick.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.time != b.time ? a.time > b.time : a.path.filename() > b.path.filename();
  });
  // File times are measured on the file clock, so the present must come from that clock too for
  // the subtraction to hold.
  auto now = fs::file_time_type::clock::now();
  uintmax_t bytes = 0;
  int kept = 0;
  for (const Entry& entry : entries) {
    bool tooOld = now - entry.time > std::chrono::seconds(g_maxAgeSeconds);
    // The count is tested before this file is added and the bytes with it included: with 30
    // allowed the 31st goes, while a total exactly at the byte cap stays.
    bool over = kept >= g_maxReports || bytes + entry.size > static_cast<uintmax_t>(g_maxBytes);
    if (tooOld || over) {
      // Passing an error code keeps a file that has already gone, or cannot be deleted, from
      // throwing out of the loop.
      fs::remove(entry.path, error);
      continue;
    }
    ++kept;
    bytes += entry.size;
  }
}

}  // namespace
}  // namespace tuvolib

using namespace tuvolib;

extern "C" {

// Goes to stderr and leaves no report in the queue.
void Tuvogame_TuvoCrash_printLog(int priority, const char* text) {
  std::fprintf(stderr, "[CrashAgent] <Log> %s: %s\n", PriorityName(priority), text ? text : "");
}

void Tuvogame_TuvoCrash_setUserSceneTag(const char* userSceneTag) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_sceneTag = Str(userSceneTag);
}

void Tuvogame_TuvoCrash_reportException(int category, const char* type, const char* msg, const char* traceback) {
  Tuvogame_TuvoCrash_reportException2(category, type, msg, traceback, 0);
}

void Tuvogame_TuvoCrash_reportException2(int category, const char* type, const char* msg, const char* traceback,
                                         int quitProgram) {
  std::time_t now = std::time(nullptr);
  std::string scene;
  {
    // Copies the tag in a short scope of its own. Trim locks the same mutex further down, so
    // holding it until then would deadlock.
    std::lock_guard<std::mutex> lock(g_mutex);
    scene = g_sceneTag;
  }
  char app[256] = {}, version[64] = {}, os[256] = {};
  Tuvogame_Games_getAppName(app, sizeof(app));
  Tuvogame_Games_getVersionName(version, sizeof(version));
  Tuvogame_Games_getOSVersion(os, sizeof(os));
  // The trace comes last because it can span many lines; the fields before it each start with
  // their own label.
  std::string text = "category: " + std::to_string(category) + "\ntype: " + Str(type) + "\nmessage: " + Str(msg) +
                     "\ntime: " + Stamp(now) + "\napp: " + app + " " + version + "\nos: " + os + "\nscene: " + scene +
                     "\ntrace:\n" + Str(traceback);
  if (text.back() != '\n') text += "\n";
  char name[96];
  // The name starts with a slash because it is appended to the folder. At second 1700000000,
  // process 4242 names its first report "/1700000000000-4242-000000.report". The time leads, so
  // names sort by age.
  std::snprintf(name, sizeof(name), "/%lld-%d-%06u.report", static_cast<long long>(now) * 1000, static_cast<int>(getpid()),
                g_sequence.fetch_add(1));
  // A failed write is only announced; trimming and the requested exit still follow.
  if (!WriteFileAtomically(CrashQueueFolder() + name, text)) Say("could not write the crash report " + std::string(name));
  // Runs after the write so that the new report counts towards the caps.
  Trim();
  if (quitProgram) {
    Say("ending the program after a crash report");
    // _Exit skips atexit handlers, destructors and the flushing of stdio, so buffered output has
    // to be pushed out first.
    std::fflush(nullptr);
    std::_Exit(1);
  }
}

void tuvogame_desktop_crashQueueFolder(char* buf, int size) { WriteOut(buf, size, CrashQueueFolder()); }

// Zero or a negative number leaves that limit as it is. New limits take effect at the next trim,
// not at once.
void tuvogame_desktop_setCrashQueueLimits(int maxReports, long long maxBytes, int maxAgeSeconds) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (maxReports > 0) g_maxReports = maxReports;
  if (maxBytes > 0) g_maxBytes = maxBytes;
  if (maxAgeSeconds > 0) g_maxAgeSeconds = maxAgeSeconds;
}

// Tuvogame_SdkLoader_init calls this, so reports left by earlier runs are trimmed at start-up.
void tuvogame_desktop_trimCrashQueue(void) { Trim(); }

}  // extern "C"
