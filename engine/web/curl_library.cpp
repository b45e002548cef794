/*
 * Fills the CurlLibrary table with functions looked up by name in libcurl.so.4 and initialises the
 * library. LoadCurl hands the binding step to LoadLibraryOnce.
 */
#include "engine/web/curl_library.h"

#include "engine/core/shared_library.h"

namespace engine::web_detail {

// The field name doubles as the symbol name: QUILLO_BIND(easy_init) looks up "curl_easy_init" and
// binds it to c.easy_init.
#define QUILLO_BIND(name) library.Bind("curl_" #name, c.name)

const CurlLibrary* LoadCurl(std::string* error) {
  auto bind = [](SharedLibrary& library, CurlLibrary& c) -> std::string {
    QUILLO_BIND(global_init);
    QUILLO_BIND(multi_init);
    QUILLO_BIND(multi_cleanup);
    QUILLO_BIND(multi_setopt);
    QUILLO_BIND(multi_add_handle);
    QUILLO_BIND(multi_remove_handle);
    QUILLO_BIND(multi_perform);
    QUILLO_BIND(multi_poll);
    QUILLO_BIND(multi_info_read);
    QUILLO_BIND(multi_strerror);
    QUILLO_BIND(easy_init);
    QUILLO_BIND(easy_cleanup);
    QUILLO_BIND(easy_setopt);
    QUILLO_BIND(easy_getinfo);
    QUILLO_BIND(easy_pause);
    QUILLO_BIND(easy_strerror);
    QUILLO_BIND(slist_append);
    QUILLO_BIND(slist_free_all);
    // global_init is itself a bound pointer, so it is called only when no lookup has failed.
    if (library.Error().empty() && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return "libcurl did not initialise";
    return {};
  };
  return LoadLibraryOnce<CurlLibrary>("libcurl.so.4", "Web", bind, error);
}

#undef QUILLO_BIND

}  // namespace engine::web_detail
