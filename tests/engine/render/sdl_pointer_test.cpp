// The SDL pointer: mouse and touch events become pointer frames with y up from the bottom
// edge, in drawable pixels; Escape is the back key. Synthetic events, no window needed.
#include <gtest/gtest.h>

#include "engine/input/sdl_pointer.h"
#include "harness.h"

namespace quillo::test {
namespace {

// Pushes made-up SDL events and reads back what engine::Input reports after the next frame. Events
// wait in SDL's queue until a frame runs, so each test pushes first, then steps, then checks. Only
// SDL's event subsystem is started, and the surface size is set by hand to two pixels per mouse
// unit. The last test uses the harness's scripted pointer instead of SDL.
class SdlPointer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // A HiDPI window: 270 x 562 in mouse units, 540 x 1124 pixels.
    engine::SdlEvents::SetSurfaceSize(270, 562, 540, 1124);
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }
  // SDL_Event is a union, so only the member that matches the type may be filled: motion for
  // moves, button for presses and releases. SDL_PushEvent copies the event, so a local one is
  // enough.
  static void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
    }
    SDL_PushEvent(&e);
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, with y down, not in mouse
  // units.
  static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
};

TEST_F(SdlPointer, MouseIsFlippedToYUpAndScaledToPixels) {
  Harness h;
  auto* device = new engine::SdlPointerDevice();
  h.Engine().AddServer<engine::Input>().SetDevice(std::unique_ptr<engine::PointerDevice>(device));
  Mouse(SDL_MOUSEMOTION, 10, 0);
  h.Frames(1);
  // x is 10 * 2 = 20. Mouse y 0 is the top edge, which becomes the full height, 1124.
  EXPECT_EQ(engine::Input::MousePosition(), engine::Vec2(20, 1124));
  Mouse(SDL_MOUSEBUTTONDOWN, 135, 562);
  h.Frames(1);
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  EXPECT_EQ(engine::Input::MousePosition(), engine::Vec2(270, 0));
  // The middle button is button 2; a click inside one frame is still seen down then up.
  Mouse(SDL_MOUSEBUTTONDOWN, 135, 281, SDL_BUTTON_MIDDLE);
  Mouse(SDL_MOUSEBUTTONUP, 135, 281, SDL_BUTTON_MIDDLE);
  h.Frames(1);
  // SDL counts left, middle, right as 1, 2, 3 while the engine has left 0 and middle 2, so
  // subtracting one would not do.
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(2));
  // The left button was pressed earlier and never released, so it is still held through the middle
  // click.
  EXPECT_TRUE(engine::Input::GetMouseButton(0));
  h.Frames(1);
  EXPECT_TRUE(engine::Input::GetMouseButtonUp(2));
}

TEST_F(SdlPointer, FirstTouchIsThePrimaryPointerWithAFingerId) {
  Harness h;
  h.Engine().AddServer<engine::Input>().SetDevice(std::make_unique<engine::SdlPointerDevice>());
  Finger(SDL_FINGERDOWN, 77, 0.25f, 0.75f);
  h.Frames(1);
  ASSERT_EQ(engine::Input::TouchCount(), 1);
  // SDL's finger ids can be any number; here 77 becomes 0 and, later, 78 becomes 1.
  EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::Touch::Phase::Began);
  // x is 0.25 * 540 = 135; y is (1 - 0.75) * 1124 = 281 from the bottom.
  EXPECT_EQ(engine::Input::MousePosition(), engine::Vec2(135, 281));
  EXPECT_TRUE(engine::Input::GetMouseButtonDown(0));
  Finger(SDL_FINGERDOWN, 78, 0.5f, 0.5f);
  Finger(SDL_FINGERMOTION, 77, 0.5f, 0.75f);
  h.Frames(1);
  ASSERT_EQ(engine::Input::TouchCount(), 2);
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::Touch::Phase::Moved);
  // From 0.25 to 0.5 of 540 pixels is 135; y did not change.
  EXPECT_EQ(engine::Input::GetTouch(0).deltaPosition, engine::Vec2(135, 0));
  EXPECT_EQ(engine::Input::GetTouch(1).fingerId, 1);
  Finger(SDL_FINGERUP, 77, 0.5f, 0.75f);
  h.Frames(1);
  // A lifted finger stays in the list for one frame as Ended and is gone in the next.
  EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::Touch::Phase::Ended);
  EXPECT_TRUE(engine::Input::GetMouseButtonUp(0));
  h.Frames(1);
  ASSERT_EQ(engine::Input::TouchCount(), 1);
  // The second finger moves up to index 0 but keeps its id 1, so a touch must be followed by id,
  // not by index.
  EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 1);
}

TEST_F(SdlPointer, EscapeIsTheBackKeyForOneFrame) {
  Harness h;
  h.Engine().AddServer<engine::Input>().SetDevice(std::make_unique<engine::SdlPointerDevice>());
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&e);
  h.Frames(1);
  EXPECT_TRUE(engine::Input::BackPressed());
  // No key-up was pushed, yet the press is over: it lasts one frame however long the key is held.
  h.Frames(1);
  EXPECT_FALSE(engine::Input::BackPressed());
}

TEST(ScriptedBack, BackKeyAtTheScriptedFrame) {
  Harness h;
  // Frames count from 0, so 2 means the third pass of the loop.
  h.Pointer().Back(2);
  std::vector<bool> seen;
  for (int f = 0; f < 4; ++f) {
    h.Frames(1);
    seen.push_back(engine::Input::BackPressed());
  }
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true, false}));
}

}  // namespace
}  // namespace quillo::test
