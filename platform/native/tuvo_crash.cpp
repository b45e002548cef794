/*
 * Turns engine log lines into reports for the native library. A line passes through OnLogMessage,
 * which filters it, HandleLogMessage, which extracts a name and a reason, and Report, which cleans
 * the trace and makes the library call. The static flags steer this path: automatic reports need a
 * successful init, and they stop once a report has asked for the program to end. Direct reports
 * and crashes of earlier runs skip the parsing and go straight to the library.
 */
#include "platform/native/tuvo_crash.h"

// Must stand before the include: pcre2.h uses it to map the generic names to the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <sstream>

#include "engine/core/text_edit.h"
#include "platform/native/crash_handler.h"
#include "platform/native/crash_reports.h"
#include "platform/native/sdk_library.h"

namespace tuvogame {

namespace {

constexpr const char* kAgentLogTag = "[CrashAgent] <Log>";

using engine::ReplaceAll;
using engine::Trim;

// Works byte by byte and keeps the length, so an offset found in the lowered copy also fits the
// original; CleanStackTrace relies on this. The unsigned char parameter matters because
// std::tolower is undefined for negative values.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// A compiled pattern (UTF-8, the dot matching line breaks) and its named groups.
class Pattern {
 public:
  // A compile error is not reported: code_ stays null and Match then finds nothing.
  explicit Pattern(const char* source) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source), PCRE2_ZERO_TERMINATED, PCRE2_DOTALL | PCRE2_UTF, &error,
                          &offset, nullptr);
  }
  ~Pattern() { pcre2_code_free(code_); }

  // The named groups' texts on a match, nothing otherwise.
  std::optional<std::vector<std::string>> Match(const std::string& subject, const std::vector<const char*>& names) const {
    if (!code_) return std::nullopt;
    // Sized from the pattern, so there is room for every group; the unique_ptr frees it on each
    // way out.
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(code_, nullptr), &pcre2_match_data_free);
    int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), 0, 0, data.get(), nullptr);
    // Negative covers both "no match" and real errors, such as a subject that is not valid UTF-8.
    if (rc < 0) return std::nullopt;
    std::vector<std::string> groups;
    for (const char* name : names) {
      PCRE2_UCHAR* text = nullptr;
      PCRE2_SIZE length = 0;
      // A group that took no part in the match becomes an empty string, so the results stay in
      // step with names.
      if (pcre2_substring_get_byname(data.get(), reinterpret_cast<PCRE2_SPTR>(name), &text, &length) != 0) {
        groups.emplace_back();
        continue;
      }
      groups.emplace_back(reinterpret_cast<const char*>(text), length);
      pcre2_substring_free(text);
    }
    return groups;
  }

 private:
  pcre2_code* code_ = nullptr;  // null when the pattern failed to compile
};

// Compiled once, on first use. The greedy \S+ ends the type at the last colon before the first
// whitespace: "A:B: text" gives "A:B" and "text".
const Pattern& ExceptionPattern() {
  static const Pattern pattern(R"(^(?<errorType>\S+):\s*(?<errorMessage>.*))");
  return pattern;
}
const Pattern& UnhandledPattern() {
  static const Pattern pattern(R"(^Unhandled\s+Exception:\s*(?<exceptionName>\S+):\s*(?<exceptionDetail>.*))");
  return pattern;
}

std::optional<LogPriority> PriorityOf(engine::LogLevel type) {
  switch (type) {
    case engine::LogLevel::Error: return LogPriority::Error;
    case engine::LogLevel::Assert: return LogPriority::Assert;
    case engine::LogLevel::Warning: return LogPriority::Warn;
    case engine::LogLevel::Log: return LogPriority::Debug;
    case engine::LogLevel::Exception: return LogPriority::Exception;
  }
  return std::nullopt;
}

// An empty field means nothing was found, and HandleLogMessage then falls back to its defaults.
struct Parsed {
  std::string errorType;
  std::string errorMessage;
};

// "Unhandled Exception: Ns.Type: message at Frame () ..." split into type, message and the
// frames appended to stackTrace.
void ParseUnhandled(const std::string& message, Parsed& parsed, std::string& stackTrace) {
  auto groups = UnhandledPattern().Match(message, {"exceptionName", "exceptionDetail"});
  if (!groups) return;
  parsed.errorType = Trim((*groups)[0]);
  size_t dot = parsed.errorType.rfind('.');
  // Drops the namespace only when there is text on both sides of the last dot: "Ns.Type" becomes
  // "Type", while "Type." stays.
  if (dot != std::string::npos && dot >= 1 && dot + 1 < parsed.errorType.size()) parsed.errorType = parsed.errorType.substr(dot + 1);
  std::string detail = Trim((*groups)[1]);
  // The first " at " ends the message: "bad index at Game.Run () at Main ()" gives "bad index" and
  // the frames "Game.Run ()" and "Main ()" on separate lines.
  size_t at = detail.find(" at ");
  if (at == std::string::npos || at == 0) {
    parsed.errorMessage = detail;
  } else {
    parsed.errorMessage = detail.substr(0, at);
    std::string frames = ReplaceAll(detail.substr(at + 3), " at ", "\n");
    frames = ReplaceAll(frames, "in <filename unknown>:0", "");
    frames = Trim(ReplaceAll(frames, "[0x00000]", ""));
    stackTrace += "\n" + frames;
  }
  const std::string tracebackTag = "stack traceback:";
  // Lua errors carry their own traceback in the detail. This runs after the general split and
  // replaces its message with all text before the tag, while frames already appended stay. The
  // type is compared without its namespace, so the dot step must come first.
  if (parsed.errorType == "LuaScriptException" && detail.find(".lua") != std::string::npos &&
      detail.find(tracebackTag) != std::string::npos) {
    size_t q = detail.find(tracebackTag);
    if (q >= 1) {
      parsed.errorMessage = detail.substr(0, q);
      stackTrace += "\n" + Trim(ReplaceAll(detail.substr(q + tracebackTag.size()), " [", " \n["));
    }
  }
}

}  // namespace

const char* LogPriorityName(LogPriority priority) {
  switch (priority) {
    case LogPriority::Log: return "Log";
    case LogPriority::Debug: return "Debug";
    case LogPriority::Info: return "Info";
    case LogPriority::Warn: return "Warn";
    case LogPriority::Assert: return "Assert";
    case LogPriority::Error: return "Error";
    case LogPriority::Exception: return "Exception";
  }
  return "Unknown";
}

// Makes a single pass, so braces inside an inserted argument are not expanded again, which matters
// for reasons and traces. An index without an argument stays as text: "{0} {2}" with the one
// argument "a" gives "a {2}".
std::string FormatNumbered(const std::string& format, const std::vector<std::string>& args) {
  std::string out;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '{') {
      size_t close = format.find('}', i);
      if (close != std::string::npos && close > i + 1 &&
          std::all_of(format.begin() + i + 1, format.begin() + close, [](unsigned char c) { return std::isdigit(c); })) {
        size_t index = std::stoul(format.substr(i + 1, close - i - 1));
        if (index < args.size()) {
          out += args[index];
          i = close;
          continue;
        }
      }
    }
    out += format[i];
  }
  return out;
}

void TuvoCrash::init() {
  if (_isInitialized) return;
  try {
    CrashHandler::Install(CrashReports::QueueFolder());
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("TuvoCrash init failed: ") + e.what());
    return;
  }
  // Subscribed only once init cannot fail any more: a failed init must leave no handler
  // that a later one would double.
  s_logSubscription = engine::Log::Subscribe(&OnLogMessage);
  // Until this is set, OnLogMessage and HandleLogMessage ignore whatever reaches them.
  _isInitialized = true;
  // Crashes of an earlier run become reports now that their symbols can be looked up.
  CrashReports::ProcessPending();
}

// Leaves the installed crash handler and _autoReportLogLevel as they are.
void TuvoCrash::ResetForTests() {
  if (s_logSubscription) engine::Log::Unsubscribe(s_logSubscription);
  s_logSubscription = 0;
  _isInitialized = false;
  _uncaughtAutoReportOnce = false;
  _autoQuitApplicationAfterReport = false;
}

void TuvoCrash::printLog(LogPriority priority, const std::string& format, const std::vector<std::string>& args) {
  if (format.empty()) return;
  TUVO_NATIVE(Tuvogame_TuvoCrash_printLog)(static_cast<int>(priority), FormatNumbered(format, args).c_str());
}

void TuvoCrash::setUserSceneTag(const std::string& userSceneTag) {
  TUVO_NATIVE(Tuvogame_TuvoCrash_setUserSceneTag)(userSceneTag.c_str());
}

void TuvoCrash::reportException(const std::string& type, const std::string& msg, const std::string& traceback) {
  TUVO_NATIVE(Tuvogame_TuvoCrash_reportException)(kReportCategory, type.c_str(), msg.c_str(), traceback.c_str());
}

void TuvoCrash::reportNativeCrash(const std::string& name, const std::string& reason, const std::string& trace) {
  printLog(LogPriority::Error, "ReportException: {0} {1}\n*********\n{2}\n*********", {name, reason, trace});
  // The last argument is the quit flag that Report also passes; it is 0 because a past crash must
  // not end this run.
  TUVO_NATIVE(Tuvogame_TuvoCrash_reportException2)(kReportCategory, name.c_str(), reason.c_str(), trace.c_str(), 0);
}

void TuvoCrash::OnLogMessage(const std::string& condition, const std::string& stackTrace, engine::LogLevel type) {
  if (!_isInitialized || _uncaughtAutoReportOnce) return;
  if (!condition.empty() && condition.find(kAgentLogTag) != std::string::npos) return;
  std::optional<LogPriority> priority = PriorityOf(type);
  if (!priority) return;
  // A report must never take the game down: a missing library function is dropped here.
  try {
    // The empty name lets HandleLogMessage choose one, and uncaught brings in the level threshold
    // and the quit setting.
    HandleLogMessage(*priority, "", condition, stackTrace, true);
  } catch (const std::exception&) {
  }
}

void TuvoCrash::HandleLogMessage(LogPriority priority, std::string name, const std::string& message,
                                 std::string stackTrace, bool uncaught) {
  if (priority == LogPriority::Log || !_isInitialized) return;
  // Compares enum values, so their order matters: with the threshold at Error (5), Warn (3) and
  // Assert (4) are dropped.
  if (uncaught && priority < _autoReportLogLevel) return;
  Parsed parsed;
  std::string reason = message;
  if (!message.empty()) {
    try {
      if (priority == LogPriority::Exception && message.find("Exception") != std::string::npos) {
        if (auto groups = ExceptionPattern().Match(message, {"errorType", "errorMessage"})) {
          parsed.errorType = Trim((*groups)[0]);
          parsed.errorMessage = Trim((*groups)[1]);
        }
      } else if (priority == LogPriority::Error && StartsWith(message, "Unhandled Exception:")) {
        // May append frames to stackTrace; Report then no longer sees it as empty and does not
        // capture a trace of its own.
        ParseUnhandled(message, parsed, stackTrace);
      }
    } catch (const std::exception&) {
      // keeps what was found before the failure
    }
    if (!parsed.errorMessage.empty()) reason = parsed.errorMessage;
  }
  // The caller's name wins, then the parsed type, then a name made from the priority, such as
  // "VexelError"; Report therefore never gets an empty name from here.
  if (name.empty()) name = !parsed.errorType.empty() ? parsed.errorType : std::string("Vexel") + LogPriorityName(priority);
  Report(uncaught, name, reason, stackTrace);
}

// Filters and shortens the trace line by line. "Player:Hit () (at C:/work/Assets/Player.cs:12)"
// becomes "Player.Hit () (at /Assets/Player.cs:12)": colons turn into dots only before "(at", so
// the line number keeps its colon. Lines without both markers have all their colons replaced.
std::string TuvoCrash::CleanStackTrace(const std::string& stackTrace) {
  std::ostringstream out;
  std::istringstream lines(stackTrace);
  std::string raw;
  while (std::getline(lines, raw)) {
    std::string line = Trim(raw);
    if (line.empty()) continue;
    if (StartsWith(line, "System.Collections.Generic.") || StartsWith(line, "ShimEnumerator") || StartsWith(line, "CrashAgent") ||
        line.find("..ctor") != std::string::npos)
      continue;
    size_t a = line.find("(at");
    size_t b = Lower(line).find("/assets/");
    if (a == std::string::npos || b == std::string::npos || a == 0 || b == 0) {
      out << ReplaceAll(line, ":", ".") << "\n";
    } else {
      out << ReplaceAll(line.substr(0, a), ":", ".") << "(at " << line.substr(b) << "\n";
    }
  }
  return out.str();
}

void TuvoCrash::Report(bool uncaught, const std::string& name, const std::string& reason, std::string stackTrace) {
  if (name.empty()) return;
  if (stackTrace.empty()) {
    // A trace captured here is passed on uncleaned.
    stackTrace = engine::Log::StackTrace();
    if (stackTrace.empty()) stackTrace = "Empty";
  } else {
    try {
      stackTrace = CleanStackTrace(stackTrace);
    } catch (const std::exception&) {
      // The assignment did not happen, so the report goes out with the uncleaned trace.
      printLog(LogPriority::Warn, "{0}", {"Error to parse the stack trace"});
    }
  }
  printLog(LogPriority::Error, "ReportException: {0} {1}\n*********\n{2}\n*********", {name, reason, stackTrace});
  bool quit = uncaught && _autoQuitApplicationAfterReport;
  // Set before the library call, so OnLogMessage already ignores lines logged while the library
  // handles the report.
  _uncaughtAutoReportOnce = quit;
  TUVO_NATIVE(Tuvogame_TuvoCrash_reportException2)(kReportCategory, name.c_str(), reason.c_str(), stackTrace.c_str(),
                                                    quit ? 1 : 0);
}

}  // namespace tuvogame
