#pragma once
// engine/input: the pointer, from the mouse, from touches, or from a script.
//
// FEATURES
//   buttons 0 (primary), 1 (secondary), 2 (middle): down / held / up this frame
//   pointer position in screen pixels, x from the left edge, y up from the bottom edge
//   touches with finger ids; the first touch is also the primary pointer (finger id 0)
//   the back key (Escape) as a went-down-this-frame flag
//   ScriptedPointer: press, move and release at given frames, for tests and bots
//   SdlPointerDevice (sdl_pointer.h): mouse and touch from SDL events, y flipped up
//   devices are backends of one interface: the window feeds SDL events, tests a script
//
// DEPENDENCIES
//   engine/core (the input server takes the first turn of every frame), engine/math, SDL2
//   (libSDL2-2.0.so.0, loaded with dlopen when the window starts: sdl_library.h)
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/server.h"
#include "engine/math/math.h"

namespace engine {

struct Touch {
  int fingerId = 0;     // stable while the finger is down
  Vec2 position;        // pixels, y up
  Vec2 deltaPosition;   // since the previous frame
  enum class Phase { Began, Moved, Stationary, Ended, Canceled } phase = Phase::Began;
};

// What a device reports for one frame.
struct PointerFrame {
  Vec2 position;                    // pixels, y up
  bool buttons[3] = {false, false, false};  // held now
  std::vector<Touch> touches;       // fingers down (or just lifted) this frame
  bool hasPosition = false;         // the device saw the pointer at all
  bool backPressed = false;         // the back key (Escape) went down since the last poll
};

class PointerDevice {
 public:
  virtual ~PointerDevice() = default;
  // Called once at the start of each frame; fills what is true now.
  virtual void Poll(PointerFrame& frame) = 0;
};

class Input : public EngineServer {
 public:
  Input();
  ~Input() override;

  // The input of the current engine (null before one was added).
  static Input* Get();

  void SetDevice(std::unique_ptr<PointerDevice> device) { device_ = std::move(device); }
  PointerDevice* Device() const { return device_.get(); }

  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 MousePosition();
  static int TouchCount();
  static Touch GetTouch(int index);
  // The back key (Escape on the desktop, the phone's back button) went down this frame.
  static bool BackPressed();

  void BeginFrame() override;

 private:
  std::unique_ptr<PointerDevice> device_;
  PointerFrame now_, before_;
};

// A pointer driven by a script of frame-numbered actions (frames counted from the device's
// first poll). Between actions the pointer stays where it is.
class ScriptedPointer : public PointerDevice {
 public:
  ScriptedPointer& Press(int frame, Vec2 at, int button = 0);
  ScriptedPointer& Move(int frame, Vec2 to);
  ScriptedPointer& Release(int frame, int button = 0);
  // Moves in even steps from the current position over the frames [from, to].
  ScriptedPointer& Drag(int from, int to, Vec2 target);
  // Presses the back key at that frame.
  ScriptedPointer& Back(int frame);
  void Poll(PointerFrame& frame) override;
  int Frame() const { return frame_; }
  bool Finished() const;

 private:
  struct Action {
    int frame;
    std::function<void(ScriptedPointer&)> run;
  };
  std::vector<Action> actions_;
  Vec2 position_;
  bool held_[3] = {false, false, false};
  bool back_ = false;     // the back key goes down at the frame being polled
  int frame_ = -1;  // the frame being polled
  Vec2 plannedPosition_;  // where the script has the pointer after its last action
};

}  // namespace engine
