#pragma once
// The native SDK library "tuvogame" and the lookup of its functions.
//
// The library is opened on first use: libtuvogame.so from the executable's folder, then from
// the installed game's library folder, then by name through the system's search path. Each
// function is looked up by name once, at its first call, and the address serves every later
// call (TUVO_NATIVE below). A missing library or function makes that call throw
// NotSupportedException with the text "Unable to find method for p/invoke: '<name>'"; the
// binding operation that made the call fails with it, and its caller logs it (the engine does
// so for a hook that throws).
#include <atomic>
#include <stdexcept>
#include <string>

#include "sdk/tuvogame/tuvogame.h"

namespace tuvogame {

class NotSupportedException : public std::runtime_error {
 public:
  explicit NotSupportedException(const std::string& function)
      : std::runtime_error("Unable to find method for p/invoke: '" + function + "'") {}
};

class SdkLibrary {
 public:
  // The address of the named function; throws NotSupportedException when the library or the
  // function is missing.
  static void* Resolve(const char* name);
  // Opens the library from this path instead (empty: the default search again) and forgets
  // every address looked up so far. Used by tests and by builds that ship it elsewhere.
  static void UsePath(const std::string& path);
  // True when the library could be opened.
  static bool IsLoaded();
  // Bumped by UsePath; cached addresses of an older generation are looked up again.
  static unsigned Generation() { return generation_.load(std::memory_order_acquire); }

 private:
  static void* Handle();
  static inline std::atomic<unsigned> generation_{1};
};

// One native function, looked up at its first call and cached.
template <typename Fn>
class NativeFunction {
 public:
  explicit constexpr NativeFunction(const char* name) : name_(name) {}

  template <typename... Args>
  decltype(auto) operator()(Args&&... args) const {
    return Get()(std::forward<Args>(args)...);
  }

  Fn* Get() const {
    unsigned generation = SdkLibrary::Generation();
    void* address = address_.load(std::memory_order_acquire);
    if (!address || generation_.load(std::memory_order_acquire) != generation) {
      address = SdkLibrary::Resolve(name_);
      address_.store(address, std::memory_order_release);
      generation_.store(generation, std::memory_order_release);
    }
    return reinterpret_cast<Fn*>(address);
  }

 private:
  const char* name_;                              // the exported name
  mutable std::atomic<void*> address_{nullptr};   // the address found, once found
  mutable std::atomic<unsigned> generation_{0};   // the library generation it was found in
};

}  // namespace tuvogame

// The cached native function of the library's header declaration `fn`, checked against it:
// TUVO_NATIVE(Tuvogame_Games_showToast)(text.c_str());
#define TUVO_NATIVE(fn)                                                                  \
  ([]() -> const ::tuvogame::NativeFunction<decltype(::fn)>& {                           \
    static const ::tuvogame::NativeFunction<decltype(::fn)> native_function(#fn);        \
    return native_function;                                                              \
  }())
