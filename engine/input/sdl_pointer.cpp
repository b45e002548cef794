/*
 * Drains SDL's event queue into a process-wide table of listeners, and turns mouse, touch and
 * Escape events into the state a pointer device reports once per frame. The device subscribes on
 * construction, so its Handle runs whenever someone pumps, and its Poll pumps first in case nobody
 * has yet this frame. Handle only accumulates; Poll copies the result out and then resets whatever
 * may last for one frame only. Positions are converted with the shared surface size, so that has
 * to be kept current as the window changes.
 */
#include "engine/input/sdl_pointer.h"

#include <algorithm>
#include <map>

#include "engine/core/time.h"
#include "engine/input/sdl_library.h"

namespace engine {
namespace {
// Ids start at 1, so a device's initial listener_ of 0 names no subscription. pumpedFrame starts
// at -1 so that frame 0 is pumped too.
struct Hub {
  std::map<int, SdlEvents::Listener> listeners;
  int nextId = 1;
  int64_t pumpedFrame = -1;
  bool held = false;
  SdlEvents::Surface surface;
};
Hub& TheHub() {
  static Hub hub;
  return hub;
}

// SDL numbers the middle button before the right one, so subtracting one would swap them. Further
// buttons give -1.
int ButtonIndex(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}
}  // namespace

void SdlEvents::PumpOncePerFrame() {
  Hub& hub = TheHub();
  if (hub.pumpedFrame == Time::FrameCount()) return;
  // Marked before pumping, so a listener that asks for a pump returns at once instead of
  // re-entering. A held pump uses up the frame as well, and its events stay queued.
  hub.pumpedFrame = Time::FrameCount();
  Pump();
}

void SdlEvents::Pump() {
  // The hold is tested first, so LoadSdl is not even called during it.
  const SdlLibrary* sdl = TheHub().held ? nullptr : LoadSdl();
  if (!sdl) return;
  SDL_Event e;
  while (sdl->PollEvent(&e)) {
    // A copy: a listener may unsubscribe while being called.
    auto listeners = TheHub().listeners;
    // Ids grow, so listeners run in order of subscription. Subscribing or leaving during one event
    // takes effect from the next.
    for (auto& [id, l] : listeners) l(e);
  }
}

void SdlEvents::HoldPumping(bool hold) { TheHub().held = hold; }

int SdlEvents::Listen(Listener listener) {
  Hub& hub = TheHub();
  int id = hub.nextId++;
  hub.listeners[id] = std::move(listener);
  return id;
}

void SdlEvents::Unlisten(int id) { TheHub().listeners.erase(id); }

void SdlEvents::SetSurfaceSize(int windowW, int windowH, int pixelW, int pixelH) {
  // At least 1, because ToPixels divides by the window size.
  TheHub().surface = {std::max(1, windowW), std::max(1, windowH), std::max(1, pixelW), std::max(1, pixelH)};
}

const SdlEvents::Surface& SdlEvents::GetSurface() { return TheHub().surface; }

SdlPointerDevice::SdlPointerDevice() {
  listener_ = SdlEvents::Listen([this](const SDL_Event& e) { Handle(e); });
}

SdlPointerDevice::~SdlPointerDevice() { SdlEvents::Unlisten(listener_); }

// With a 540x1124 window drawn at 1080x2248 both scales are 2, so the mouse at (270, 100) becomes
// (540, 2248 - 200) = (540, 2048).
Vec2 SdlPointerDevice::ToPixels(float x, float y) const {
  const auto& s = SdlEvents::GetSurface();
  float sx = static_cast<float>(s.pixelW) / static_cast<float>(s.windowW);
  float sy = static_cast<float>(s.pixelH) / static_cast<float>(s.windowH);
  return {x * sx, static_cast<float>(s.pixelH) - y * sy};
}

Vec2 SdlPointerDevice::TouchToPixels(float nx, float ny) const {
  const auto& s = SdlEvents::GetSurface();
  return {nx * static_cast<float>(s.pixelW), (1.0f - ny) * static_cast<float>(s.pixelH)};
}

void SdlPointerDevice::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // touches arrive as touches
      position_ = ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      hasPosition_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      int b = ButtonIndex(e.button.button);
      position_ = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      hasPosition_ = true;
      // An unmapped button has still updated the position by now.
      if (b < 0) return;
      buttons_[b] = e.type == SDL_MOUSEBUTTONDOWN;
      if (buttons_[b]) pressedSincePoll_[b] = true;
      break;
    }
    case SDL_FINGERDOWN: {
      // Takes the lowest free id. A lifted finger keeps its id until Poll has reported it.
      int id = 0;
      while (std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.fingerId == id; })) ++id;
      Touch t;
      t.fingerId = id;
      t.position = TouchToPixels(e.tfinger.x, e.tfinger.y);
      t.phase = Touch::Phase::Began;
      fingers_.push_back({e.tfinger.fingerId, id, t, t.position});
      break;
    }
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      for (Finger& f : fingers_) {
        if (f.sdlId != e.tfinger.fingerId) continue;
        // Began is kept through later motion, so the next poll still shows the finger as new.
        f.touch.position = TouchToPixels(e.tfinger.x, e.tfinger.y);
        if (e.type == SDL_FINGERUP) f.touch.phase = Touch::Phase::Ended;
        else if (f.touch.phase != Touch::Phase::Began) f.touch.phase = Touch::Phase::Moved;
      }
      break;
    case SDL_KEYDOWN:
      if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) back_ = true;
      break;
    default:
      break;
  }
}

void SdlPointerDevice::Poll(PointerFrame& frame) {
  SdlEvents::PumpOncePerFrame();
  frame.position = position_;
  frame.hasPosition = hasPosition_;
  for (int b = 0; b < 3; ++b) {
    // A press and release inside one frame still shows as held for that frame.
    frame.buttons[b] = buttons_[b] || pressedSincePoll_[b];
    pressedSincePoll_[b] = false;
  }
  frame.backPressed = back_;
  back_ = false;
  for (Finger& f : fingers_) {
    Touch t = f.touch;
    t.deltaPosition = t.position - f.lastPosition;
    frame.touches.push_back(t);
    f.lastPosition = t.position;
  }
  // Ended fingers were reported once; the others go on as stationary until they move.
  std::erase_if(fingers_, [](const Finger& f) { return f.touch.phase == Touch::Phase::Ended; });
  // Done after the copies above, so Began and Moved each last for one poll.
  for (Finger& f : fingers_) f.touch.phase = Touch::Phase::Stationary;
}

}  // namespace engine
