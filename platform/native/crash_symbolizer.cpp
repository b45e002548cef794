/*
 * Parses the text of a raw crash report, resolves its program counters and formats the result.
 * ParseRawCrash fills a RawCrash, Symbolize looks up each of its frames in a libdwfl session built
 * from the saved module map, and Summarize joins both into a name, a reason and a trace. The steps
 * share no state beyond the values passed between them. Lookup failures leave fields empty, so a
 * crash without symbols still gives a usable trace.
 */
#include "platform/native/crash_symbolizer.h"

#include <cxxabi.h>
#include <elfutils/libdwfl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "platform/native/crash_handler.h"

namespace tuvogame {

namespace {

// Takes function symbols and type names alike: "St13runtime_error" becomes "std::runtime_error". A
// name that does not demangle, such as a C function, is returned unchanged. The demangler
// allocates its result with malloc, hence the free, which also accepts null.
std::string Demangle(const char* name) {
  if (!name) return {};
  int status = 0;
  char* plain = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string result = status == 0 && plain ? plain : name;
  std::free(plain);
  return result;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The bounds check matters for a line with nothing after its keyword, since substr throws when the
// start lies past the end.
std::string After(const std::string& line, size_t n) { return n < line.size() ? line.substr(n) : std::string(); }

std::string SignalReason(const RawCrash& crash) {
  std::ostringstream out;
  switch (crash.signal) {
    case 11: out << "segmentation fault"; break;
    case 6: out << "aborted"; break;
    case 8: out << "arithmetic fault"; break;
    case 7: out << "bus error"; break;
    case 4: out << "illegal instruction"; break;
    case 5: out << "trap"; break;
    default: out << "signal " << crash.signal; break;
  }
  // The address is added only for the two memory faults: signal 11 with address 16 reads
  // "segmentation fault at address 0x10".
  if (crash.address && (crash.signal == 11 || crash.signal == 7)) out << " at address 0x" << std::hex << *crash.address;
  return out.str();
}

// Frames that belong to the handler, the unwinder or the C++ runtime's terminate path.
bool IsHandlerFrame(const SymbolFrame& frame) {
  const std::string& f = frame.function;
  // Names arrive demangled, so C++ functions carry a parameter list and are matched by part or
  // prefix, while the plain C symbols are compared whole.
  return f.find("tuvogame::(anonymous namespace)::OnSignal") != std::string::npos ||
         f.find("tuvogame::(anonymous namespace)::OnTerminate") != std::string::npos ||
         f.find("tuvogame::(anonymous namespace)::WriteReport") != std::string::npos ||
         StartsWith(f, "__cxxabiv1::") || StartsWith(f, "std::terminate") || f == "__cxa_throw" ||
         f == "__restore_rt";
}

}  // namespace

std::optional<RawCrash> ParseRawCrash(const std::string& text) {
  const std::string magic = std::string(CrashHandler::kRawMagic) + "\n";
  if (!StartsWith(text, magic.c_str())) return std::nullopt;
  // The closing "end" line is the proof of completeness, so a truncated text is refused even when
  // its beginning parses.
  if (text.size() < 4 || text.compare(text.size() - 4, 4, "end\n") != 0) return std::nullopt;
  RawCrash crash;
  std::istringstream lines(text.substr(magic.size()));
  std::string line;
  // Fields are recognised by keyword and may come in any order, and unknown lines are skipped. The
  // exception is "maps", which must come last because it consumes the rest of the text.
  while (std::getline(lines, line)) {
    if (StartsWith(line, "signal ")) {
      std::istringstream(After(line, 7)) >> crash.signal >> crash.signalName;
    } else if (StartsWith(line, "code ")) {
      crash.code = std::atoi(After(line, 5).c_str());
    } else if (StartsWith(line, "address ")) {
      crash.address = std::strtoull(After(line, 8).c_str(), nullptr, 16);
    } else if (StartsWith(line, "thread ")) {
      std::istringstream fields(After(line, 7));
      std::string role;
      fields >> crash.threadId;
      std::string rest;
      std::getline(fields, rest);
      // The name may contain spaces, so the role is split off at the last one. "thread 42 render
      // loop main" leaves " render loop main" after the number, giving the name "render loop" and
      // the role "main". With an empty name the rest is " main" and the space is at 0; the inner
      // test then keeps the length from wrapping below zero.
      size_t space = rest.rfind(' ');
      role = space == std::string::npos ? rest : rest.substr(space + 1);
      crash.threadName = space == std::string::npos ? "" : rest.substr(1, space > 0 ? space - 1 : 0);
      crash.mainThread = role == "main";
    } else if (StartsWith(line, "time ")) {
      crash.time = std::atoll(After(line, 5).c_str());
    } else if (StartsWith(line, "exception ")) {
      std::string value = After(line, 10);
      // The mangled type and the message are separated by the first tab; without a tab the whole
      // value is the type and the message is empty.
      size_t tab = value.find('\t');
      crash.exceptionType = Demangle(value.substr(0, tab).c_str());
      crash.exceptionWhat = tab == std::string::npos ? "" : value.substr(tab + 1);
    } else if (StartsWith(line, "frame ")) {
      crash.frames.push_back(std::strtoull(After(line, 6).c_str(), nullptr, 16));
    } else if (line == "maps") {
      std::ostringstream maps;
      while (std::getline(lines, line) && line != "end") maps << line << "\n";
      crash.maps = maps.str();
      break;
    }
  }
  return crash;
}

std::vector<SymbolFrame> Symbolize(const RawCrash& crash) {
  std::vector<SymbolFrame> frames;
  // Static, because the session keeps using this table for as long as it lives.
  static const Dwfl_Callbacks callbacks = {
      .find_elf = dwfl_linux_proc_find_elf,
      .find_debuginfo = dwfl_standard_find_debuginfo,
      .section_address = nullptr,
      .debuginfo_path = nullptr,
  };
  // The deleter closes the session on every return path. If no session could be started, each
  // frame still gets an entry holding its program counter, so the result stays parallel to
  // crash.frames.
  std::unique_ptr<Dwfl, decltype(&dwfl_end)> dwfl(dwfl_begin(&callbacks), &dwfl_end);
  if (dwfl) {
    dwfl_report_begin(dwfl.get());
    // The saved map is wrapped in a read-only stream because libdwfl parses it from a FILE. It
    // places the modules at the addresses they had in the crashed process, so the recorded
    // counters can be looked up without rebasing. Modules have to be reported between the begin
    // and end calls.
    if (FILE* maps = fmemopen(const_cast<char*>(crash.maps.data()), crash.maps.size(), "r")) {
      dwfl_linux_proc_maps_report(dwfl.get(), maps);
      std::fclose(maps);
    }
    dwfl_report_end(dwfl.get(), nullptr, nullptr);
  }
  for (size_t i = 0; i < crash.frames.size(); ++i) {
    SymbolFrame frame;
    frame.pc = crash.frames[i];
    // Outer frames hold return addresses: the call is the instruction before.
    // The first frame of a signal is the faulting instruction itself.
    bool exact = i == 0 && crash.code.has_value();
    // A return address of 0x401025 is looked up as 0x401024, inside the call. Otherwise a call
    // that ends its function could be credited to the next one. Without a signal code even the
    // first frame is treated this way. frame.pc keeps the recorded value.
    Dwarf_Addr pc = exact ? frame.pc : frame.pc - 1;
    Dwfl_Module* module = dwfl ? dwfl_addrmodule(dwfl.get(), pc) : nullptr;
    if (module) {
      const char* moduleName = dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
      frame.module = moduleName ? moduleName : "";
      frame.function = Demangle(dwfl_module_addrname(module, pc));
      if (Dwfl_Line* line = dwfl_module_getsrc(module, pc)) {
        int lineNo = 0;
        const char* file = dwfl_lineinfo(line, nullptr, &lineNo, nullptr, nullptr, nullptr);
        frame.file = file ? file : "";
        // Relative names are relative to the folder the unit was compiled in.
        const char* compDir = dwfl_line_comp_dir(line);
        // For example, "../src/a.cpp" compiled in "/work/build" becomes "/work/src/a.cpp".
        if (!frame.file.empty() && frame.file[0] != '/' && compDir)
          frame.file = std::filesystem::path(std::string(compDir) + "/" + frame.file).lexically_normal().string();
        frame.line = lineNo;
      }
    }
    frames.push_back(frame);
  }
  return frames;
}

CrashSummary Summarize(const RawCrash& crash, const std::vector<SymbolFrame>& frames) {
  CrashSummary summary;
  // An uncaught exception takes precedence over the signal, which would only say that the process
  // aborted.
  if (crash.exceptionType) {
    summary.name = *crash.exceptionType;
    summary.reason = crash.exceptionWhat.empty() ? "uncaught exception" : crash.exceptionWhat;
  } else {
    summary.name = crash.signalName.empty() ? "SIGNAL" : crash.signalName;
    summary.reason = SignalReason(crash);
  }
  std::ostringstream trace;
  trace << "thread " << crash.threadId << " " << crash.threadName << (crash.mainThread ? " (main)" : "") << "\n";
  for (const SymbolFrame& frame : frames) {
    if (IsHandlerFrame(frame)) continue;
    // The switch back to decimal is needed because the line number goes to the same stream.
    if (!frame.function.empty())
      trace << frame.function;
    else
      trace << "0x" << std::hex << frame.pc << std::dec;
    if (!frame.file.empty())
      trace << " (at " << frame.file << ":" << frame.line << ")";
    else if (!frame.module.empty())
      trace << " (in " << frame.module << ")";
    trace << "\n";
  }
  summary.trace = trace.str();
  return summary;
}

}  // namespace tuvogame
