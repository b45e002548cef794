// tuvogame_cmap_*: a string map that keeps its keys in insertion order.
#include "internal.h"

namespace tuvolib {

namespace {
using Pairs = std::vector<std::pair<std::string, std::string>>;
}

const Pairs* MapPairs(TuvoCMap map) { return static_cast<const Pairs*>(map); }

// Searches from the front. A null map, a missing key and a key stored with an empty value all give
// the same empty string.
std::string MapValue(TuvoCMap map, const std::string& key) {
  if (const Pairs* pairs = MapPairs(map))
    for (const auto& [k, v] : *pairs)
      if (k == key) return v;
  return {};
}

}  // namespace tuvolib

extern "C" {

// The caller owns the map and ends it with tuvogame_cmap_cleanup.
TuvoCMap tuvogame_cmap_init_str_str(void) { return new tuvolib::Pairs(); }

void tuvogame_cmap_setValue_str_str(TuvoCMap cmap, const char* key, const char* value) {
  auto* pairs = static_cast<tuvolib::Pairs*>(cmap);
  if (!pairs || !key) return;
  for (auto& [k, v] : *pairs)
    if (k == key) {
      // A known key keeps its place and changes its value, so keys stay unique.
      v = tuvolib::Str(value);
      return;
    }
  pairs->emplace_back(key, tuvolib::Str(value));
}

void tuvogame_cmap_cleanup(TuvoCMap cmap) { delete static_cast<tuvolib::Pairs*>(cmap); }

}  // extern "C"
