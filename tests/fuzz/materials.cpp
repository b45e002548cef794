// Material files: a material or an error text.
#include <string>

#include "engine/render/material.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  (void)engine::Material::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz material", error);
  return 0;
}
