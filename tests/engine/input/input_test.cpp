// The pointer as game code reads it, driven by the scripted device.
#include <gtest/gtest.h>

#include "harness.h"

namespace quillo::test {
namespace {

using engine::Input;

TEST(Input, ScriptedPressDragReleaseGivesOneDownAndOneUp) {
  Harness h;
  // The script counts frames from 0, and seen[i] holds the state after frame i. The drag starts at
  // x 100 in frame 2 and ends at 160 in frame 4, so frame 3 reads the midpoint, 130.
  h.Pointer().Press(1, {100, 200}).Drag(2, 4, {160, 260}).Release(6);
  struct Seen { bool down, held, up; float x; };
  std::vector<Seen> seen;
  for (int f = 0; f < 8; ++f) {
    h.Frames(1);
    seen.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0), Input::MousePosition().x});
  }
  EXPECT_FALSE(seen[0].held);
  EXPECT_TRUE(seen[1].down && seen[1].held);
  EXPECT_FALSE(seen[2].down);
  EXPECT_FLOAT_EQ(seen[3].x, 130);
  EXPECT_FLOAT_EQ(seen[4].x, 160);
  // The button still counts as held in the last frame before the release.
  EXPECT_TRUE(seen[5].held && !seen[5].up);
  EXPECT_TRUE(seen[6].up && !seen[6].held);
  EXPECT_FALSE(seen[7].up);
  EXPECT_TRUE(h.Pointer().Finished());
}

TEST(Input, MiddleButtonIsSeparateAndBadButtonsReadFalse) {
  Harness h;
  h.Pointer().Press(0, {5, 5}, 2).Release(1, 2);
  // Runs frame 0 alone, so the release scripted for frame 1 has not happened yet.
  h.Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(2));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(7));
  EXPECT_FALSE(Input::GetMouseButtonDown(-1));
}

}  // namespace
}  // namespace quillo::test
