/*
 * Passes each message on unchanged to the engine's info log.
 */
#include "game/data/log_mag.h"

#include "engine/core/log.h"

namespace proQuillo {

void LogMag::Log(std::string_view str) { engine::Log::Info(str); }

}  // namespace proQuillo
