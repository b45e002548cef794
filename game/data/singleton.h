#pragma once
// Singleton<T>: a process-wide instance of T, made on first use under a lock so that two
// threads asking at once get the same one, and initialised with T's Init.
//
//   class Const : public Singleton<Const> {
//     friend class Singleton<Const>;
//    protected:
//     void Init() override;
//     void UnInit() override;
//   };
//   Const& c = Const::Instance();
//
// The instance is stored before Init runs; if construction or Init throws, the lock is still
// released and the failure reaches the caller.
#include <mutex>

namespace proQuillo {

template <class T>
class Singleton {
 public:
  virtual ~Singleton() = default;

  static T& Instance() {
    std::lock_guard<std::mutex> lock(_sysLock);
    if (!_instance) {
      _instance = new T();
      static_cast<Singleton<T>*>(_instance)->Init();
    }
    return *_instance;
  }

  // Runs UnInit; the instance stays in place.
  virtual void Dispose() { UnInit(); }

 protected:
  virtual void Init() = 0;
  virtual void UnInit() = 0;

 private:
  // The one instance, absent until asked for; kept for the life of the process.
  static inline T* _instance = nullptr;
  static inline std::mutex _sysLock;           // guards the creation of _instance
};

}  // namespace proQuillo
