#pragma once
// The whole game, headless: every engine server the game runs with (no window, silent
// audio), every component type, a settings store in the temporary data folder, the real
// content and the main scene started. A scripted pointer plays the part of the player.
#include <string>

#include "harness.h"

namespace quillo::test {

class GameHarness : public Harness {
 public:
  // Opens the settings store and, unless scene is empty, loads that scene (its start-up runs
  // on the first frame).
  explicit GameHarness(const std::string& scene = "MainScene");
  ~GameHarness();

  // The screen pixel (y up) of a world point, through the main camera.
  engine::Vec2 ScreenOf(engine::Vec3 world) const;
};

}  // namespace quillo::test
