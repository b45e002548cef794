// Scene file text: the objects build or the scene fails with a log line.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Templates& templates = quillo::fuzz::EngineWithComponents().GetTemplates();
  (void)templates.BuildSceneText(quillo::fuzz::Text(data, size), "fuzz scene");
  return 0;
}
