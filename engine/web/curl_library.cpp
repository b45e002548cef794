#include "engine/web/curl_library.h"

#include <dlfcn.h>

#include <mutex>

#include "engine/core/log.h"

namespace engine::web_detail {
namespace {

constexpr const char* kLibraryName = "libcurl.so.4";

struct Loaded {
  CurlLibrary api{};
  std::string error;  // empty when api is usable
};

template <typename Function>
bool Bind(void* handle, const char* name, Function& slot, std::string& error) {
  slot = reinterpret_cast<Function>(dlsym(handle, name));
  if (!slot && error.empty()) error = std::string(kLibraryName) + " has no " + name;
  return slot != nullptr;
}

Loaded Load() {
  Loaded out;
  void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    out.error = std::string("libcurl is missing (") + (why ? why : kLibraryName) +
                "); install it with scripts/setup.sh";
    return out;
  }
  CurlLibrary& c = out.api;
  std::string& e = out.error;
  Bind(handle, "curl_global_init", c.global_init, e);
  Bind(handle, "curl_multi_init", c.multi_init, e);
  Bind(handle, "curl_multi_cleanup", c.multi_cleanup, e);
  Bind(handle, "curl_multi_setopt", c.multi_setopt, e);
  Bind(handle, "curl_multi_add_handle", c.multi_add_handle, e);
  Bind(handle, "curl_multi_remove_handle", c.multi_remove_handle, e);
  Bind(handle, "curl_multi_perform", c.multi_perform, e);
  Bind(handle, "curl_multi_poll", c.multi_poll, e);
  Bind(handle, "curl_multi_info_read", c.multi_info_read, e);
  Bind(handle, "curl_multi_strerror", c.multi_strerror, e);
  Bind(handle, "curl_easy_init", c.easy_init, e);
  Bind(handle, "curl_easy_cleanup", c.easy_cleanup, e);
  Bind(handle, "curl_easy_setopt", c.easy_setopt, e);
  Bind(handle, "curl_easy_getinfo", c.easy_getinfo, e);
  Bind(handle, "curl_easy_pause", c.easy_pause, e);
  Bind(handle, "curl_easy_strerror", c.easy_strerror, e);
  Bind(handle, "curl_slist_append", c.slist_append, e);
  Bind(handle, "curl_slist_free_all", c.slist_free_all, e);
  if (e.empty() && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) e = "libcurl did not initialise";
  return out;
}

}  // namespace

const CurlLibrary* LoadCurl(std::string* error) {
  static std::once_flag once;
  static Loaded loaded;
  std::call_once(once, [] {
    loaded = Load();
    if (!loaded.error.empty()) Log::Error("Web: " + loaded.error);
  });
  if (!loaded.error.empty()) {
    if (error) *error = loaded.error;
    return nullptr;
  }
  return &loaded.api;
}

}  // namespace engine::web_detail
