#include "engine/web/curl_library.h"

#include <mutex>

#include "engine/core/log.h"
#include "engine/core/shared_library.h"

namespace engine::web_detail {
namespace {

struct Loaded {
  CurlLibrary api{};
  std::string error;  // empty when api is usable
};

Loaded Load() {
  Loaded out;
  SharedLibrary library("libcurl.so.4");
  CurlLibrary& c = out.api;
  library.Bind("curl_global_init", c.global_init);
  library.Bind("curl_multi_init", c.multi_init);
  library.Bind("curl_multi_cleanup", c.multi_cleanup);
  library.Bind("curl_multi_setopt", c.multi_setopt);
  library.Bind("curl_multi_add_handle", c.multi_add_handle);
  library.Bind("curl_multi_remove_handle", c.multi_remove_handle);
  library.Bind("curl_multi_perform", c.multi_perform);
  library.Bind("curl_multi_poll", c.multi_poll);
  library.Bind("curl_multi_info_read", c.multi_info_read);
  library.Bind("curl_multi_strerror", c.multi_strerror);
  library.Bind("curl_easy_init", c.easy_init);
  library.Bind("curl_easy_cleanup", c.easy_cleanup);
  library.Bind("curl_easy_setopt", c.easy_setopt);
  library.Bind("curl_easy_getinfo", c.easy_getinfo);
  library.Bind("curl_easy_pause", c.easy_pause);
  library.Bind("curl_easy_strerror", c.easy_strerror);
  library.Bind("curl_slist_append", c.slist_append);
  library.Bind("curl_slist_free_all", c.slist_free_all);
  out.error = library.Error();
  if (out.error.empty() && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) out.error = "libcurl did not initialise";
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
