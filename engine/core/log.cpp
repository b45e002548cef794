/*
 * Writes each message to stderr and to an optional log file that rotates by size, then passes it
 * to the subscribed listeners. All of this shares one state object behind one mutex, which is
 * released before the listeners run. The helpers at the end turn stack frames and exceptions into
 * readable text for such messages.
 */
#include "engine/core/log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;                                   // guards everything below
  std::vector<std::pair<int, LogListener>> listeners; // in subscription order
  int nextId = 1;
  FILE* file = nullptr;                               // the log file, when open
  std::string path;                                   // of the log file
  LogRotation rotation;
  long fileBytes = 0;                                 // written to the current file
  LogLevel stderrLevel = LogLevel::Log;
  bool dispatching = false;                           // a listener that logs does not recurse
};

LogState& State() {
  static LogState* state = new LogState();  // never destroyed: logging works during exit
  return *state;
}

// Moves path.(keep-1) to path.keep, ..., path to path.1 and starts path afresh; the oldest
// file falls off the end.
void Rotate(LogState& s) {
  // The caller holds the mutex and has the file open. It is closed first so that the renames work
  // on a finished file.
  std::fclose(s.file);
  s.file = nullptr;
  const int keep = std::max(0, s.rotation.keptFiles);
  auto name = [&](int n) { return n == 0 ? s.path : s.path + "." + std::to_string(n); };
  std::remove(name(keep).c_str());
  // Runs from the oldest down so each target name is already free: with two kept files, path.2 is
  // removed, path.1 becomes path.2 and path becomes path.1. With none kept, the loop does nothing
  // and path itself was removed above.
  for (int n = keep - 1; n >= 0; --n) std::rename(name(n).c_str(), name(n + 1).c_str());
  // If this fails, file stays null and messages go to stderr and the listeners only, until SetFile
  // is called again.
  s.file = std::fopen(s.path.c_str(), keep == 0 ? "w" : "a");
  s.fileBytes = 0;
}

int Rank(LogLevel l) {
  switch (l) {
    case LogLevel::Log: return 0;
    case LogLevel::Warning: return 1;
    // Error, Assert and Exception rank alike, so a stderr level set to one of them lets all three
    // through.
    default: return 2;
  }
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Log: return "Log";
    case LogLevel::Warning: return "Warning";
    case LogLevel::Error: return "Error";
    case LogLevel::Assert: return "Assert";
    case LogLevel::Exception: return "Exception";
  }
  return "Log";
}

void Log::Info(std::string_view m) { Write(LogLevel::Log, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }
void Log::Assert(std::string_view m) { Write(LogLevel::Assert, m); }
void Log::Exception(std::string_view m, std::string_view trace) { Write(LogLevel::Exception, m, trace); }

void Log::Write(LogLevel level, std::string_view message, std::string_view stackTrace) {
  // Owned copies, because a string_view need not end in the zero that %s relies on.
  std::string msg(message), trace(stackTrace);
  std::vector<LogListener> listeners;
  {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const char* tag = LogLevelName(level);
    if (Rank(level) >= Rank(s.stderrLevel)) {
      std::fprintf(stderr, "[%s] %s\n", tag, msg.c_str());
      // stderr shows a trace only for exceptions; the file gets it at any level.
      if (!trace.empty() && level == LogLevel::Exception) std::fprintf(stderr, "%s\n", trace.c_str());
    }
    if (s.file) {
      int written = std::fprintf(s.file, "[%s] %s\n", tag, msg.c_str());
      if (!trace.empty()) written += std::fprintf(s.file, "%s\n", trace.c_str());
      std::fflush(s.file);
      // fprintf returns a negative number on failure, which must not lower the count.
      s.fileBytes += std::max(0, written);
      // Checked after writing, so a message is never split between files and the last one may pass
      // the limit. A limit of 0 turns rotation off.
      if (s.rotation.maxBytes > 0 && s.fileBytes >= s.rotation.maxBytes) Rotate(s);
    }
    // A message logged while listeners run has been written above but is not passed on, or a
    // listener that logs would call itself without end.
    if (s.dispatching) return;
    // Copied so they can be called without the lock: a listener may log, subscribe or unsubscribe
    // without deadlock. One removed meanwhile can still receive this message.
    for (auto& [id, l] : s.listeners) listeners.push_back(l);
    s.dispatching = !listeners.empty();
  }
  for (auto& l : listeners) l(msg, trace, level);
  // Only the call that set the flag clears it.
  if (!listeners.empty()) {
    std::lock_guard lock(State().mutex);
    State().dispatching = false;
  }
}

int Log::Subscribe(LogListener listener) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Ids count up and are not reused, so an old id cannot remove a newer listener.
  int id = s.nextId++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Log::Unsubscribe(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [id](auto& p) { return p.first == id; });
}

void Log::SetFile(const std::string& path, LogRotation rotation) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.path = path;
  s.rotation = rotation;
  // An empty path just closes the current file and ends file logging.
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
  if (!path.empty() && !s.file) std::fprintf(stderr, "[Warning] cannot open log file %s\n", path.c_str());
  // Appending to an existing log counts its size too, so one already at the limit is rotated at
  // once.
  s.fileBytes = s.file ? std::ftell(s.file) : 0;
  if (s.file && rotation.maxBytes > 0 && s.fileBytes >= rotation.maxBytes) Rotate(s);
}

void Log::SetStderrLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().stderrLevel = level;
}

std::string Log::StackTrace(int skipFrames) {
  void* frames[48];
  int n = backtrace(frames, 48);
  // backtrace_symbols returns one block for all the lines, so a single free releases it. If it
  // returns null, the loop is skipped and the trace is empty.
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, n), &std::free);
  std::string out;
  for (int i = skipFrames; i < n && symbols; ++i) {
    std::string line = symbols.get()[i];
    // "binary(mangled+0x12) [0x...]": demangle the part between '(' and '+'.
    auto open = line.find('('), plus = line.find('+', open == std::string::npos ? 0 : open);
    // "app(_Z3foov+0x12)" becomes "foo()". A frame with no name before the plus, or one that does
    // not demangle, keeps its raw line.
    if (open != std::string::npos && plus != std::string::npos && plus > open + 1) {
      std::string mangled = line.substr(open + 1, plus - open - 1);
      int status = 0;
      std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
      if (status == 0 && name) line = std::string(name.get());
    }
    out += "  at " + line + "\n";
  }
  return out;
}

std::string DemangledTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// Meant to be called inside a catch block. Rethrowing lets the handlers sort the exception by
// type: a std::runtime_error holding "x" gives "std::runtime_error: x".
std::string DescribeCurrentException() {
  std::exception_ptr e = std::current_exception();
  if (!e) return "UnknownException: no exception";
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return DemangledTypeName(typeid(ex)) + ": " + ex.what();
  } catch (...) {
    // Anything can be thrown, so the runtime is asked for the type: a thrown int gives "int: (not
    // a std::exception)".
    const std::type_info* t = abi::__cxa_current_exception_type();
    return (t ? DemangledTypeName(*t) : std::string("UnknownException")) + ": (not a std::exception)";
  }
}

}  // namespace engine
