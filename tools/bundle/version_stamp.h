#pragma once
// The version manifest written at build time: {"proName": <project>, "Version": <n>} as
// UTF-8 with a byte-order mark. An existing file keeps its other lines: every occurrence
// of its first line (the text before the first carriage return) becomes the new JSON.
#include <cstdint>
#include <string>

#include "engine/json/json.h"

namespace quillo::bundle {

struct ProInfo {
  std::string proName;
  int32_t Version = 0;
};

QUILLO_RECORD(ProInfo, proName, Version)

// The new content for a manifest whose current text (without the mark) is old.
std::string StampedVersionText(const std::string& old, int32_t version, const std::string& project);
// Stamps the file, creating it and its folder when missing. False with a message on failure.
bool SaveVersion(const std::string& file, int32_t version, const std::string& project, std::string& message);

}  // namespace quillo::bundle
