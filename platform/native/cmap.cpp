#include "platform/native/cmap.h"

#include "platform/native/sdk_library.h"

namespace tuvogame {

CMap::CMap() : handle_(TUVO_NATIVE(tuvogame_cmap_init_str_str)()) {}

CMap::CMap(const std::vector<std::pair<std::string, std::string>>& pairs) : CMap() {
  for (const auto& [key, value] : pairs) setValue(key, value);
}

CMap::CMap(const std::map<std::string, std::string>& pairs) : CMap() {
  for (const auto& [key, value] : pairs) setValue(key, value);
}

CMap::~CMap() {
  try {
    TUVO_NATIVE(tuvogame_cmap_cleanup)(handle_);
  } catch (const NotSupportedException&) {
    // A library with a map constructor but no cleanup leaks the map; nothing else to do.
  }
}

void CMap::setValue(const std::string& key, const std::string& value) {
  TUVO_NATIVE(tuvogame_cmap_setValue_str_str)(handle_, key.c_str(), value.c_str());
}

}  // namespace tuvogame
