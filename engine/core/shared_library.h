#pragma once
// A shared library opened with dlopen when it is first needed rather than linked, so that runs
// which never need it do not load it and all it pulls in at start. It is opened RTLD_LOCAL:
// what it pulls in stays out of the symbols every library loaded later is resolved against. It
// stays loaded for the life of the process. Each user binds the functions it calls, by name,
// into a table of its own (typed after the library's header).
#include <mutex>
#include <string>
#include <type_traits>

#include "engine/core/log.h"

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

// A table of a library's functions, loaded the first time it is asked for (thread-safe) and kept
// for the process: `bind(library, table)` binds each function, and may return a further reason
// the library is unusable (a failed initialisation). Null when the library is unusable, with the
// reason logged once as "<area>: <reason>" and put in `error`. Each caller passes a lambda of
// its own, so each table is loaded once.
template <typename Table, typename Bind>
const Table* LoadLibraryOnce(const char* soname, const char* area, Bind bind, std::string* error = nullptr) {
  static std::once_flag once;
  static Table table{};
  static std::string failure;
  std::call_once(once, [&] {
    SharedLibrary library(soname);
    if constexpr (std::is_void_v<std::invoke_result_t<Bind, SharedLibrary&, Table&>>) {
      bind(library, table);
      failure = library.Error();
    } else {
      std::string late = bind(library, table);
      failure = library.Error().empty() ? late : library.Error();
    }
    if (!failure.empty()) Log::Error(std::string(area) + ": " + failure);
  });
  if (failure.empty()) return &table;
  if (error) *error = failure;
  return nullptr;
}

}  // namespace engine
