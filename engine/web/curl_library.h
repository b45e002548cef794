#pragma once
// libcurl, loaded with dlopen when the first network request is sent instead of at process
// start: the library and the two dozen it pulls in (TLS, Kerberos, LDAP, IDN, ...) cost about
// 10 ms of every start-up, and most runs send nothing before the first frame, if at all.
// Only the functions the web server calls are bound; curl's own header gives their types.
#include <curl/curl.h>

#include <string>

namespace engine::web_detail {

struct CurlLibrary {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_multi_setopt) multi_setopt;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_multi_strerror) multi_strerror;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_pause) easy_pause;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
};

// The library, loaded and initialised once per process (thread-safe); null if libcurl.so.4
// or one of its functions is missing, with the reason in `error`. The library stays loaded.
const CurlLibrary* LoadCurl(std::string* error = nullptr);

}  // namespace engine::web_detail
