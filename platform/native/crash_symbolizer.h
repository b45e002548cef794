#pragma once
// Reading a raw crash report (crash_handler.h) and turning its program counters into
// functions, files and lines with libdw, against the modules listed in its module map.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tuvogame {

struct RawCrash {
  int signal = 0;                    // the fatal signal (SIGABRT for an uncaught exception)
  std::string signalName;            // "SIGSEGV", ...
  std::optional<int> code;           // si_code, for a real signal
  std::optional<uint64_t> address;   // si_addr, for a real signal
  long threadId = 0;                 // the crashing thread
  std::string threadName;            // its name
  bool mainThread = false;           // whether it was the process's first thread
  long long time = 0;                // seconds since the epoch
  std::optional<std::string> exceptionType;  // demangled type of an uncaught exception
  std::string exceptionWhat;         // its what()
  std::vector<uint64_t> frames;      // program counters, innermost first
  std::string maps;                  // /proc/self/maps at the crash
};

struct SymbolFrame {
  uint64_t pc = 0;
  std::string function;  // demangled; empty when unknown
  std::string file;      // source file; empty when unknown
  int line = 0;          // 0 when unknown
  std::string module;    // the file the code was loaded from
};

// The report, or nothing when the text is not a complete raw report (no magic or no "end").
std::optional<RawCrash> ParseRawCrash(const std::string& text);
// One entry per frame, in order.
std::vector<SymbolFrame> Symbolize(const RawCrash& crash);

// What a crash becomes as a report: its name, reason and trace ("function (at file:line)"
// a line, innermost first; frames of the crash handler itself are left out).
struct CrashSummary {
  std::string name;
  std::string reason;
  std::string trace;
};
CrashSummary Summarize(const RawCrash& crash, const std::vector<SymbolFrame>& frames);

}  // namespace tuvogame
