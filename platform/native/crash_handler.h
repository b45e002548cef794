#pragma once
// The native crash handler: fatal signals (SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL, SIGTRAP)
// and std::terminate (an uncaught C++ exception) leave a raw crash report in the queue folder,
// then the signal is raised again with its default action, so the process dies as it would
// have and its exit status stays true.
//
// After a fault nothing allocates: Install prepares everything (the report buffer, the file
// name pattern, an alternate signal stack for the calling thread, libunwind's local unwinder
// opened privately and warmed up), and the handler only walks the stack into that buffer and
// writes with write(2) the raw frames, the thread, the signal and the module map
// (/proc/self/maps). The report is written as "<name>.native.tmp" and renamed to
// "<name>.native" when complete, so a report is whole or absent. Symbols, files and lines are
// looked up later (crash_symbolizer.h).
//
// When two threads crash at once the first one reports; the second waits for the process to
// end. A crash inside the handler re-raises at once.
#include <string>

namespace tuvogame {

class CrashHandler {
 public:
  static constexpr const char* kRawSuffix = ".native";
  static constexpr const char* kRawMagic = "quillo-native-crash 1";
  static constexpr int kMaxFrames = 128;

  // Installs the handlers, writing into folder (created). Safe to call again: the folder is
  // updated. Throws std::runtime_error when the unwinder cannot be loaded.
  static void Install(const std::string& folder);
  static bool IsInstalled();
  // Gives the calling thread its own alternate signal stack, so a stack overflow on it is
  // reported too (the installing thread has one already).
  static void PrepareThread();
  // True on a thread that is running the handler (the allocator guard of the tests asks it).
  static bool InHandlerOnThisThread();
};

}  // namespace tuvogame
