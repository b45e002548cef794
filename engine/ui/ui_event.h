#pragma once
// Listener lists of widgets (a button's click, a toggle's or slider's value change) and the
// pointer notifications that any component can receive by implementing a receiver.
#include <algorithm>
#include <vector>

#include "engine/core/handler.h"
#include "engine/core/log.h"
#include "engine/math/math.h"

namespace engine {

class SceneObject;

// Listeners are kept in the order added; removing one finds it by handler identity, so a
// listener built again from the same object and member function removes the first.
template <class... Args>
class UiEvent {
 public:
  void AddListener(Handler<Args...> h) { listeners_.push_back(std::move(h)); }
  void RemoveListener(const Handler<Args...>& h) {
    auto it = std::find(listeners_.begin(), listeners_.end(), h);
    if (it != listeners_.end()) listeners_.erase(it);
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  // Every listener present when the call began; one that throws is logged and the rest run.
  void Invoke(Args... args) const {
    std::vector<Handler<Args...>> now = listeners_;
    for (auto& h : now) {
      try {
        h(args...);
      } catch (...) {
        Log::Exception(DescribeCurrentException(), Log::StackTrace());
      }
    }
  }

 private:
  std::vector<Handler<Args...>> listeners_;
};

// What a pointer notification tells: which pointer, where (screen pixels, y up) and what
// was hit.
struct PointerEventData {
  int pointerId = -1;          // -1: the primary pointer (mouse or first touch)
  Vec2 position;               // now
  Vec2 pressPosition;          // where the press began
  Vec2 delta;                  // since the previous frame
  SceneObject* hit = nullptr;  // the top-most raycast target under the pointer, if any
};

// Receivers: a component that implements one is told. Down, click, drag and select go to
// the nearest object from the hit upward that has a receiver of that kind; up goes to the
// object that received down; enter and exit go to every object the pointer comes into or
// leaves, the hit and its ancestors.
class PointerDownReceiver {
 public:
  virtual ~PointerDownReceiver() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class PointerUpReceiver {
 public:
  virtual ~PointerUpReceiver() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};
// Press and release on the same receiver.
class PointerClickReceiver {
 public:
  virtual ~PointerClickReceiver() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class PointerEnterReceiver {
 public:
  virtual ~PointerEnterReceiver() = default;
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class PointerExitReceiver {
 public:
  virtual ~PointerExitReceiver() = default;
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};
// Each frame the pointer moves while held, to the receiver chosen at the press.
class PointerDragReceiver {
 public:
  virtual ~PointerDragReceiver() = default;
  virtual void OnPointerDrag(const PointerEventData& e) = 0;
};
// Selection follows presses: the pressed receiver becomes selected until another press.
class SelectReceiver {
 public:
  virtual ~SelectReceiver() = default;
  virtual void OnSelect() = 0;
};
// Every frame while selected.
class UpdateSelectedReceiver {
 public:
  virtual ~UpdateSelectedReceiver() = default;
  virtual void OnUpdateSelected() = 0;
};

}  // namespace engine
