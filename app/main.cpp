// quillo: the game's executable. It reads the flags, sets up the engine's services and
// starts the first scene.
#include <iostream>

#include "app/options.h"
#include "app/startup.h"

int main(int argc, char** argv) {
  int exitCode = 0;
  std::optional<quillo::Options> options = quillo::ParseOptions(argc, argv, exitCode);
  if (!options) return exitCode;
  return quillo::RunGame(*options);
}
