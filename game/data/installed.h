#pragma once
// Installed<T>: the one instance of a narrow interface T that its user reaches, installed by
// whoever implements it (the hub, the tools facade, a test). Until one is installed, and after
// Install(nullptr), Get gives T's own base instance, whose defaults do what the missing
// implementation would do before it is set up. The installer keeps ownership. Main thread only.
//
//   class FrameHooks : public Installed<FrameHooks> { ... };
//   FrameHooks::Install(&hub);
//   FrameHooks::Get().RegisterUpdate(tick);
namespace proQuillo {

template <class T>
class Installed {
 public:
  static T& Get() { return installed_ ? *installed_ : Base(); }
  static void Install(T* instance) { installed_ = instance; }

 private:
  static T& Base() {
    static T base;
    return base;
  }
  static inline T* installed_ = nullptr;  // the instance Get gives; null means the base one
};

}  // namespace proQuillo
