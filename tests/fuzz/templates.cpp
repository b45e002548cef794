// Template text as a content file or a downloaded archive brings it: it builds or fails with
// a log line, never a crash, an abort or unbounded memory.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Templates& templates = quillo::fuzz::EngineWithComponents().GetTemplates();
  (void)templates.Build(quillo::fuzz::Text(data, size), "fuzz input", templates.Resources());
  return 0;
}
