#pragma once
// The base of everything the scene owns (scene objects and components) and the weak handle
// that everyone else holds.
//
// Design note: a handle could carry a slot index and a generation number, or a shared
// "alive" token. Scene objects here are individually heap-allocated and few (hundreds), so
// the token wins: it costs one shared allocation per object, needs no central table, and a
// stale handle reads as absent instead of being followed, which is what game code tests for.
#include <memory>
#include <string>

namespace engine {

struct LifeToken {
  bool alive = true;  // false once the engine has destroyed the object
};

class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  // A copy is a new object with a life of its own.
  Object(const Object&) : life_(std::make_shared<LifeToken>()) {}
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  const std::shared_ptr<LifeToken>& Life() const { return life_; }
  bool IsAlive() const { return life_->alive; }

 private:
  std::shared_ptr<LifeToken> life_;
};

// A weak handle to a scene object or component. It reads as absent once the engine destroyed
// its target (at the end of the frame in which Destroy was called).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : ptr_(target), life_(target ? target->Life() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : ptr_(o.Get()), life_(o.Get() ? o.Get()->Life() : nullptr) {}

  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { ptr_ = nullptr; life_.reset(); }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<const LifeToken> life_;
};

}  // namespace engine
