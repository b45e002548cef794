#pragma once
// The engine log: leveled lines to stderr and a rotated log file of bounded size, and an
// event that receives every line as (message, stack trace, level).
//
// The log is process-wide, like the stderr it writes to. Subscribers are called on the
// thread that logs; the game only logs from the main thread, the native dispatcher hands
// other threads' lines over first.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Log, Warning, Error, Assert, Exception };

const char* LogLevelName(LogLevel level);

// How the log file is kept bounded: once it reaches maxBytes it becomes <path>.1 (the older
// ones move up to <path>.keptFiles, the oldest is dropped) and a fresh file starts.
struct LogRotation {
  long maxBytes = 1 << 20;  // 0: the file grows without bound
  int keptFiles = 3;
};

using LogListener = std::function<void(const std::string& message, const std::string& stackTrace, LogLevel level)>;

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Assert(std::string_view message);
  static void Exception(std::string_view message, std::string_view stackTrace);
  static void Write(LogLevel level, std::string_view message, std::string_view stackTrace = {});

  // Subscribers receive every line; the id removes the subscription.
  static int Subscribe(LogListener listener);
  static void Unsubscribe(int id);

  // Opens (appends to) the log file, rotated as given; an empty path closes it.
  static void SetFile(const std::string& path, LogRotation rotation = {});
  // Lines below this level do not reach stderr (the file and subscribers still get them).
  static void SetStderrLevel(LogLevel level);
  // The current stack as text, one frame a line, innermost first.
  static std::string StackTrace(int skipFrames = 1);
};

// "TypeName: message" for the exception being handled, with its demangled dynamic type.
std::string DescribeCurrentException();
// Demangled name of a type, as the log and the component registry print it.
std::string DemangledTypeName(const std::type_info& type);

}  // namespace engine
