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
  // The screen pixel at the centre of a UI element found by path ("Canvas/Normal/...");
  // false when there is no such active element.
  bool UiCentre(const std::string& path, engine::Vec2& out) const;
  // Presses and releases the pointer on a UI element as a player would, and runs the frames
  // that takes. False when the element is not there.
  bool Tap(const std::string& path);
  // Presses at from, drags to to over the given frames, releases, and runs those frames.
  void Pull(engine::Vec2 from, engine::Vec2 to, int dragFrames = 10);
};

}  // namespace quillo::test
