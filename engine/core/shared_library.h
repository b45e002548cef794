#pragma once
// A shared library opened with dlopen when it is first needed rather than linked, so that runs
// which never need it do not load it and all it pulls in at start. It is opened RTLD_LOCAL:
// what it pulls in stays out of the symbols every library loaded later is resolved against. It
// stays loaded for the life of the process. Each user binds the functions it calls, by name,
// into a table of its own (typed after the library's header).
#include <string>

namespace engine {

class SharedLibrary {
 public:
  explicit SharedLibrary(const char* soname);

  // Looks `name` up into `slot`; a missing function makes the library unusable (see Error).
  template <typename Function>
  void Bind(const char* name, Function& slot) {
    slot = reinterpret_cast<Function>(Symbol(name));
  }
  // Empty when the library and every function bound so far were found; else what is missing,
  // and how to install it.
  const std::string& Error() const { return error_; }

 private:
  void* Symbol(const char* name);

  std::string soname_;
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace engine
