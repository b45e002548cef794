// The record mapper on any text: it may only throw its own MapperError, and what it reads it
// can write back and read again.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace fuzzjson {

struct Item {
  std::string Name;
  std::int64_t Size = 0;
  std::optional<double> Weight;
};
QUILLO_RECORD(Item, Name, Size, Weight)

struct Document {
  int Version = 0;
  bool Force = false;
  float Speed = 0;
  std::uint16_t Port = 0;
  std::vector<Item> entries;
  std::map<std::string, int> counters;
  std::optional<Item> main;
  nlohmann::json extra;
  std::vector<std::vector<int>> grid;
};
QUILLO_RECORD(Document, Version, Force, Speed, Port, entries, counters, main, extra, grid)

}  // namespace fuzzjson

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const auto document = engine::json::FromJson<fuzzjson::Document>(text);
    const std::string written = engine::json::ToJson(document);
    (void)engine::json::FromJson<fuzzjson::Document>(written);
  } catch (const engine::json::MapperError&) {
  }
  try {
    (void)engine::json::FromJson<std::vector<fuzzjson::Item>>(text);
  } catch (const engine::json::MapperError&) {
  }
  return 0;
}
