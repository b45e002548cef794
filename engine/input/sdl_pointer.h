#pragma once
// The SDL side of input: one event pump per frame shared by everyone who listens to SDL
// events (the window, the pointer), and the pointer device that turns mouse and touch
// events into pointer frames with y up from the bottom edge.
#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/input/input.h"

namespace engine {

class SdlEvents {
 public:
  using Listener = std::function<void(const SDL_Event&)>;
  // Drains SDL's queue to the listeners, at most once per engine frame, whoever asks first.
  static void PumpOncePerFrame();
  // Drains the queue now (tests, and frames outside the engine loop).
  static void Pump();
  // While held, pumping does nothing: the window holds it while SDL video is being brought
  // up on another thread.
  static void HoldPumping(bool hold);
  static int Listen(Listener listener);
  static void Unlisten(int id);
  // The window's size in SDL's mouse units and in drawable pixels (they differ on HiDPI).
  static void SetSurfaceSize(int windowW, int windowH, int pixelW, int pixelH);
  struct Surface { int windowW = 540, windowH = 1124, pixelW = 540, pixelH = 1124; };
  static const Surface& GetSurface();
};

class SdlPointerDevice : public PointerDevice {
 public:
  SdlPointerDevice();
  ~SdlPointerDevice() override;
  SdlPointerDevice(const SdlPointerDevice&) = delete;
  SdlPointerDevice& operator=(const SdlPointerDevice&) = delete;

  void Poll(PointerFrame& frame) override;
  // What the pump feeds in; public so tests can hand in synthetic events.
  void Handle(const SDL_Event& e);

 private:
  Vec2 ToPixels(float windowX, float windowY) const;  // SDL mouse units, y down
  Vec2 TouchToPixels(float nx, float ny) const;       // 0..1, y down
  struct Finger {
    SDL_FingerID sdlId;
    int fingerId;
    Touch touch;
    Vec2 lastPosition;  // where the previous poll reported it
  };
  int listener_ = 0;
  Vec2 position_;
  bool hasPosition_ = false;
  bool buttons_[3] = {false, false, false};
  bool pressedSincePoll_[3] = {false, false, false};  // a click shorter than a frame still counts
  bool back_ = false;
  std::vector<Finger> fingers_;
};

}  // namespace engine
