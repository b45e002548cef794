// Raw crash reports as the next start finds them on disk (possibly cut short by the crash
// itself): a report or nothing, and a summary of what was read.
#include <string>

#include "platform/native/crash_symbolizer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto crash = tuvogame::ParseRawCrash(text)) {
    std::vector<tuvogame::SymbolFrame> frames;
    for (uint64_t pc : crash->frames) frames.push_back({pc, "", "", 0, ""});
    (void)tuvogame::Summarize(*crash, frames);
  }
  return 0;
}
