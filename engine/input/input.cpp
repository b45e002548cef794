/*
 * Turns what a device reports into per-frame pointer queries. BeginFrame keeps the previous frame
 * beside the new one, and the static queries compare the two through the current Input, answering
 * false, zero or an empty value when there is none. ScriptedPointer is a device that queues
 * actions by frame number and runs them as it is polled.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {
namespace {
Input* g_input = nullptr;
bool ValidButton(int b) { return b >= 0 && b < 3; }
}  // namespace

Input::Input() { g_input = this; }
Input::~Input() {
  // A later Input may have taken over the pointer, and destroying the older one must not clear it.
  if (g_input == this) g_input = nullptr;
}

Input* Input::Get() { return g_input; }

void Input::BeginFrame() {
  // Buttons and position carry over until the device overwrites them, while touches and the back
  // key belong to one frame and are cleared.
  before_ = now_;
  now_.touches.clear();
  now_.backPressed = false;
  now_.hasPosition = before_.hasPosition;
  if (device_) device_->Poll(now_);
  // The first touch is the primary pointer.
  if (!now_.touches.empty()) {
    const Touch& t = now_.touches.front();
    now_.position = t.position;
    now_.hasPosition = true;
    // A lifted finger is still listed in its last frame, so the button turns false there and
    // GetMouseButtonUp reports it.
    now_.buttons[0] = t.phase != Touch::Phase::Ended && t.phase != Touch::Phase::Canceled;
  }
}

bool Input::GetMouseButtonDown(int b) {
  return g_input && ValidButton(b) && g_input->now_.buttons[b] && !g_input->before_.buttons[b];
}
bool Input::GetMouseButton(int b) { return g_input && ValidButton(b) && g_input->now_.buttons[b]; }
bool Input::GetMouseButtonUp(int b) {
  return g_input && ValidButton(b) && !g_input->now_.buttons[b] && g_input->before_.buttons[b];
}
bool Input::BackPressed() { return g_input && g_input->now_.backPressed; }
Vec2 Input::MousePosition() { return g_input ? g_input->now_.position : Vec2{}; }
int Input::TouchCount() { return g_input ? static_cast<int>(g_input->now_.touches.size()) : 0; }
Touch Input::GetTouch(int i) {
  if (!g_input || i < 0 || i >= TouchCount()) return {};
  return g_input->now_.touches[static_cast<size_t>(i)];
}

ScriptedPointer& ScriptedPointer::Press(int frame, Vec2 at, int button) {
  actions_.push_back({frame, [at, button](ScriptedPointer& p) {
                        p.position_ = at;
                        if (ValidButton(button)) p.held_[button] = true;
                      }});
  // Tracked while the script is written, since position_ changes only during playback and a
  // following Drag needs its start now.
  plannedPosition_ = at;
  return *this;
}

ScriptedPointer& ScriptedPointer::Move(int frame, Vec2 to) {
  actions_.push_back({frame, [to](ScriptedPointer& p) { p.position_ = to; }});
  plannedPosition_ = to;
  return *this;
}

ScriptedPointer& ScriptedPointer::Release(int frame, int button) {
  actions_.push_back({frame, [button](ScriptedPointer& p) {
                        if (ValidButton(button)) p.held_[button] = false;
                      }});
  return *this;
}

ScriptedPointer& ScriptedPointer::Drag(int from, int to, Vec2 target) {
  Vec2 start = plannedPosition_;
  int span = std::max(1, to - from);
  // Frames 10 to 14 from x 0 to 100 record moves to 0, 25, 50, 75 and 100.
  for (int f = from; f <= to; ++f) {
    float t = static_cast<float>(f - from) / static_cast<float>(span);
    Move(f, start + (target - start) * t);
  }
  plannedPosition_ = target;
  return *this;
}

void ScriptedPointer::Poll(PointerFrame& frame) {
  // Starts from -1, so the first poll is frame 0. Actions of the same frame run in the order they
  // were added.
  ++frame_;
  for (auto& a : actions_)
    if (a.frame == frame_) a.run(*this);
  // Done actions go: a script that runs for thousands of levels keeps only what is ahead.
  std::erase_if(actions_, [this](const Action& a) { return a.frame <= frame_; });
  frame.position = position_;
  frame.hasPosition = true;
  for (int b = 0; b < 3; ++b) frame.buttons[b] = held_[b];
  frame.backPressed = back_;
  // Reported for a single poll, unlike held_, which lasts until a Release.
  back_ = false;
}

ScriptedPointer& ScriptedPointer::Back(int frame) {
  actions_.push_back({frame, [](ScriptedPointer& p) { p.back_ = true; }});
  return *this;
}

// Poll erases actions as their frames pass, so this is also true for an empty script.
bool ScriptedPointer::Finished() const {
  return std::all_of(actions_.begin(), actions_.end(), [this](const Action& a) { return a.frame <= frame_; });
}

}  // namespace engine
