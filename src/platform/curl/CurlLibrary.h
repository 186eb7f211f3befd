// libcurl's functions, looked up at the first request instead of linked at the game's start.
#pragma once

#include <curl/curl.h>

namespace qb {

// libcurl's functions, looked up at the first request instead of linked at the game's start: libcurl and
// the two dozen libraries it brings (TLS, Kerberos, LDAP, SSH...) cost a seventh of the instructions before
// the first frame and six megabytes, and a game whose questions are answered inside it never needs them.
class CurlLibrary {
  public:
    // Loaded and set up (curl_global_init) on the first call; null when it cannot be (said once in the
    // log), and every request fails.
    static const CurlLibrary* get();

    decltype(&::curl_global_init) curl_global_init = nullptr;
    decltype(&::curl_free) curl_free = nullptr;
    decltype(&::curl_easy_init) curl_easy_init = nullptr;
    decltype(&::curl_easy_cleanup) curl_easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) curl_easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) curl_easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) curl_easy_strerror = nullptr;
    decltype(&::curl_multi_init) curl_multi_init = nullptr;
    decltype(&::curl_multi_cleanup) curl_multi_cleanup = nullptr;
    decltype(&::curl_multi_add_handle) curl_multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) curl_multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) curl_multi_perform = nullptr;
    decltype(&::curl_multi_info_read) curl_multi_info_read = nullptr;
    decltype(&::curl_multi_strerror) curl_multi_strerror = nullptr;
    decltype(&::curl_url) curl_url = nullptr;
    decltype(&::curl_url_cleanup) curl_url_cleanup = nullptr;
    decltype(&::curl_url_get) curl_url_get = nullptr;
    decltype(&::curl_url_set) curl_url_set = nullptr;
    decltype(&::curl_url_strerror) curl_url_strerror = nullptr;
};

} // namespace qb
