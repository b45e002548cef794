#pragma once
// The command line of the quillo executable.
#include <cstdint>
#include <optional>
#include <string>

namespace quillo {

struct Options {
  bool headless = false;               // no window, no audio device, fixed frame time
  std::optional<std::string> dataDir;  // overrides the writable data folder
  int64_t frames = -1;                 // run this many frames, then quit (negative: until closed)
  std::optional<uint32_t> seed;        // seeds every random draw
  std::string scene = "HotFix";        // the scene that starts: the update scene
  std::optional<std::string> screenshot;  // write the last frame to this PNG
  std::optional<std::string> show;     // a panel to show before the screenshot
  int autoplay = 0;                    // levels to play by themselves
  std::optional<std::string> update;   // the update screens' answer: ask, download or skip
  std::optional<std::string> contentServer;  // content server base URL
  std::string host = "desktop";        // the host bridge: desktop, jni or none
  bool crashReports = false;           // list the queued crash reports and quit
  std::optional<std::string> scriptsDir;  // Lua scripts from this folder instead of content/ScriptsLua
  std::optional<std::string> rankingsServer;  // base URL of the rankings server (overrides online.json)
};

// Parses argv; on --help or --version prints and sets exitCode 0, on a bad flag prints a
// clear message and sets a non-zero exitCode.
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode);

}  // namespace quillo
