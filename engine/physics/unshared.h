#pragma once
// A pointer that a copy does not share: copying a component copies its settings, and the
// copy gets its own place in the physics world when it is enabled.
namespace engine {

template <class T>
struct Unshared {
  T* ptr = nullptr;  // the original's own record; null in a copy

  Unshared() = default;
  Unshared(const Unshared&) {}
  Unshared& operator=(const Unshared&) { return *this; }
};

}  // namespace engine
