#pragma once
// The update module's process-wide singleton: Instance makes the instance under a lock on
// first use and runs its Init.
#include <memory>
#include <mutex>

namespace Hotfix {

template <class T>
class HotfixSingleton {
 public:
  virtual ~HotfixSingleton() = default;

  static T& Instance() {
    std::lock_guard lock(_sysLock);
    if (!_instance) {
      _instance = std::make_unique<T>();
      _instance->Init();
    }
    return *_instance;
  }
  // Ends the instance (after UnInit); the next Instance makes a fresh one. Tests start each
  // flow from a new driver this way.
  static void Release() {
    std::lock_guard lock(_sysLock);
    if (_instance) _instance->UnInit();
    _instance.reset();
  }

  virtual void Init() {}
  virtual void UnInit() {}

 private:
  static inline std::unique_ptr<T> _instance;
  static inline std::mutex _sysLock;
};

}  // namespace Hotfix
