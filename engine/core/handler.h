#pragma once
// Handlers for registries: a callable identified by its target object and member function,
// so that a handler built twice from the same object and member function compares equal and
// hashes equal (a listener can unregister itself with a freshly built value).
//
//   registry.Register(engine::Handler<>(this, &Panel::OnTick));
//   registry.Unregister(engine::Handler<>(this, &Panel::OnTick));   // finds the same entry
#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <typeindex>

namespace engine {

// What identifies a handler: the object, the member function's bytes and the class.
struct HandlerKey {
  const void* target = nullptr;
  std::array<unsigned char, 16> function{};  // member function pointers are at most 16 bytes here
  std::type_index owner = typeid(void);
  bool operator==(const HandlerKey& o) const {
    return target == o.target && function == o.function && owner == o.owner;
  }
};

size_t HashHandlerKey(const HandlerKey& key);

template <class... Args>
class Handler {
 public:
  Handler() = default;
  // A member function handler is called through its key: copying one copies a few words,
  // with no allocation, so registries can take snapshots freely.
  template <class T>
  Handler(T* target, void (T::*fn)(Args...)) : invoke_(&InvokeMember<T>) {
    static_assert(sizeof(fn) <= sizeof(key_.function), "member function pointer too large");
    key_.target = target;
    std::memcpy(key_.function.data(), &fn, sizeof(fn));
    key_.owner = typeid(T);
  }
  // A free callable with an identity the caller chooses (the same token compares equal).
  Handler(const void* token, std::function<void(Args...)> fn) : call_(std::move(fn)) { key_.target = token; }

  void operator()(Args... a) const {
    if (invoke_) invoke_(key_, a...);
    else if (call_) call_(a...);
  }
  explicit operator bool() const { return invoke_ || static_cast<bool>(call_); }
  const HandlerKey& Key() const { return key_; }
  const void* Target() const { return key_.target; }
  bool operator==(const Handler& o) const { return key_ == o.key_; }

 private:
  template <class T>
  static void InvokeMember(const HandlerKey& key, Args... a) {
    void (T::*fn)(Args...);
    std::memcpy(&fn, key.function.data(), sizeof(fn));
    (static_cast<T*>(const_cast<void*>(key.target))->*fn)(a...);
  }

  HandlerKey key_;
  void (*invoke_)(const HandlerKey&, Args...) = nullptr;  // member handlers
  std::function<void(Args...)> call_;                      // free callables
};

}  // namespace engine

template <class... Args>
struct std::hash<engine::Handler<Args...>> {
  size_t operator()(const engine::Handler<Args...>& h) const { return engine::HashHandlerKey(h.Key()); }
};
template <>
struct std::hash<engine::HandlerKey> {
  size_t operator()(const engine::HandlerKey& k) const { return engine::HashHandlerKey(k); }
};
