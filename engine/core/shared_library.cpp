/*
 * Loads a library at construction and resolves names on demand, keeping the first failure as text
 * for the caller to check.
 */
#include "engine/core/shared_library.h"

#include <dlfcn.h>

namespace engine {

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle_) return;
  const char* why = dlerror();
  // Appending a null char pointer to a string is undefined, hence the fallback text.
  error_ = soname_ + " is missing (" + (why ? why : "not found") + "); install it with scripts/setup.sh";
}

void* SharedLibrary::Symbol(const char* name) {
  if (!handle_) return nullptr;
  void* symbol = dlsym(handle_, name);
  // Later missing names still return null but leave the first message in place.
  if (!symbol && error_.empty()) error_ = soname_ + " has no " + name;
  return symbol;
}

}  // namespace engine
