// The data folder and file helpers.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "internal.h"

namespace tuvolib {

namespace fs = std::filesystem;

namespace {
// Guards the folder name and also serialises AppendLine.
std::mutex g_mutex;
std::string g_folder;  // set by the game; empty for the default

std::string DefaultFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as it would depend on the working directory. With neither
  // variable usable the folder lies under /tmp.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/quillo";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "/tmp") + "/.local/share/quillo";
}
}  // namespace

std::string Str(const char* text) { return text ? std::string(text) : std::string(); }

// Null and the empty string both choose the default folder.
void SetDataFolder(const char* folder) {
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The game shares its folder from several places at start-up: the same folder again
    // keeps the open store.
    if (g_folder == Str(folder)) return;
    g_folder = Str(folder);
  }
  // Called after the lock is released, so that store code is free to call DataFolder, which takes
  // the same mutex.
  Store::Get().Reopen();
}

std::string DataFolder() {
  std::string folder;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    folder = g_folder.empty() ? DefaultFolder() : g_folder;
  }
  std::error_code error;
  // A failure here is not reported: the path is returned anyway, and opening a file in it is what
  // then fails.
  fs::create_directories(folder, error);
  return folder;
}

std::string CrashQueueFolder() {
  std::string folder = DataFolder() + "/crash_reports";
  std::error_code error;
  fs::create_directories(folder, error);
  return folder;
}

// A file that cannot be opened reads as empty text. Callers use this to move on to another source.
std::string ReadTextFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteFileAtomically(const std::string& path, const std::string& text) {
  // The temporary file sits beside the target, so the rename stays within one file system and
  // replaces an older file in one step.
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  // write may take fewer bytes than asked, so the loop continues from where it stopped. An error
  // ends it early, and the short count then makes ok false.
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // The data must reach the disk before the rename, or a power cut could leave the final name on
  // an incomplete file.
  bool ok = done == text.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

void AppendLine(const std::string& path, const std::string& line) {
  // Held for the whole write so that lines from different threads do not mix.
  std::lock_guard<std::mutex> lock(g_mutex);
  std::ofstream out(path, std::ios::app);
  out << line << "\n";
}

void Say(const std::string& text) { std::fprintf(stderr, "[tuvogame] %s\n", text.c_str()); }

void WriteOut(char* buf, int size, const std::string& text) {
  if (!buf || size <= 0) return;
  // One byte is kept for the terminator. With size 3 and the three bytes of "aé", n starts at 2,
  // which falls inside the é; the loop below steps back to 1 and buf receives "a".
  size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  // Never cut a UTF-8 sequence in two.
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(buf, text.data(), n);
  buf[n] = '\0';
}

}  // namespace tuvolib

extern "C" void tuvogame_desktop_setDataFolder(const char* folder) { tuvolib::SetDataFolder(folder); }
