#pragma once
#include "app/options.h"

namespace quillo {

// Builds the engine with the servers the options ask for, loads the start scene and runs
// the frame loop. Returns the process exit status.
int RunGame(const Options& options);

}  // namespace quillo
