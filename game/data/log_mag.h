#pragma once
// LogMag: the game's own entry to the engine log, used for the messages of many services.
#include <string_view>

namespace proQuillo {

class LogMag {
 public:
  static void Log(std::string_view str);
};

}  // namespace proQuillo
