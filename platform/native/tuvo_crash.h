#pragma once
// TuvoCrash: error log lines and crashes become crash reports in the native SDK library
// (name, reason, stack trace; category 4).
//
// init subscribes to the engine log: every error and exception line is parsed for its
// exception type and message (PCRE2, single-line mode), its trace is cleaned, and the report
// goes to Tuvogame_TuvoCrash_reportException2. Lines the library writes itself carry
// "[CrashAgent] <Log>" and are never reported. With autoQuitApplicationAfterReport on, the
// first report of an uncaught error asks the library to end the program and stops all later
// automatic reports.
//
// Crashes of the process itself (fatal signals, std::terminate) are caught by the native
// crash handler (crash_handler.h), which init installs; their raw reports are symbolised and
// handed to the library at the next start (crash_reports.h).
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace tuvogame {

enum class LogPriority { Log = 0, Debug = 1, Info = 2, Warn = 3, Assert = 4, Error = 5, Exception = 6 };

const char* LogPriorityName(LogPriority priority);

class TuvoCrash {
 public:
  static constexpr int kReportCategory = 4;

  // Subscribes the log handler and installs the native crash handler; failures leave
  // isInitialized false.
  static void init();
  static bool isInitialized() { return _isInitialized; }
  static bool autoQuitApplicationAfterReport() { return _autoQuitApplicationAfterReport; }
  static void setAutoQuitApplicationAfterReport(bool value) { _autoQuitApplicationAfterReport = value; }

  // The text formatted from format with numbered placeholders ({0}, {1}, ...), written by the
  // library; an empty format writes nothing.
  static void printLog(LogPriority priority, const std::string& format, const std::vector<std::string>& args = {});
  static void setUserSceneTag(const std::string& userSceneTag);
  static void reportException(const std::string& type, const std::string& msg, const std::string& traceback);

  // A crash of an earlier run, symbolised: reported as it is (its trace is not cleaned) and
  // without touching this run's automatic reports.
  static void reportNativeCrash(const std::string& name, const std::string& reason, const std::string& trace);

  // The log handler and its steps, public for tests.
  static void OnLogMessage(const std::string& condition, const std::string& stackTrace, engine::LogLevel type);
  static void HandleLogMessage(LogPriority priority, std::string name, const std::string& message, std::string stackTrace,
                               bool uncaught);
  static std::string CleanStackTrace(const std::string& stackTrace);
  static void Report(bool uncaught, const std::string& name, const std::string& reason, std::string stackTrace);
  // Forgets init and the once-flag (tests run many cases in one process).
  static void ResetForTests();

 private:
  static inline bool _isInitialized = false;
  static inline bool _uncaughtAutoReportOnce = false;
  static inline LogPriority _autoReportLogLevel = LogPriority::Error;
  static inline bool _autoQuitApplicationAfterReport = false;
  static inline int s_logSubscription = 0;  // the engine log subscription, 0 for none
};

// "{0}", "{1}", ... of format replaced by args; other text unchanged.
std::string FormatNumbered(const std::string& format, const std::vector<std::string>& args);

}  // namespace tuvogame
