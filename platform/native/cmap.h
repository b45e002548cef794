#pragma once
// CMap: a string-to-string map made in the native library, for the one call that takes it.
// The map is created, filled, handed to the call and released (tuvogame_cmap_cleanup) when
// the CMap goes out of scope, also when the call throws.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "sdk/tuvogame/tuvogame.h"

namespace tuvogame {

class CMap {
 public:
  CMap();
  explicit CMap(const std::vector<std::pair<std::string, std::string>>& pairs);
  explicit CMap(const std::map<std::string, std::string>& pairs);
  ~CMap();
  CMap(const CMap&) = delete;
  CMap& operator=(const CMap&) = delete;

  // The library copies key and value.
  void setValue(const std::string& key, const std::string& value);
  TuvoCMap handle() const { return handle_; }

 private:
  TuvoCMap handle_;  // the library's map
};

}  // namespace tuvogame
