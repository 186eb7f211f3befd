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

#define QB_CURL_FUNCTIONS(X)                                                                                 \
    X(curl_global_init)                                                                                      \
    X(curl_free)                                                                                             \
    X(curl_easy_init)                                                                                        \
    X(curl_easy_cleanup)                                                                                     \
    X(curl_easy_setopt)                                                                                      \
    X(curl_easy_getinfo)                                                                                     \
    X(curl_easy_strerror)                                                                                    \
    X(curl_multi_init)                                                                                       \
    X(curl_multi_cleanup)                                                                                    \
    X(curl_multi_add_handle)                                                                                 \
    X(curl_multi_remove_handle)                                                                              \
    X(curl_multi_perform)                                                                                    \
    X(curl_multi_info_read)                                                                                  \
    X(curl_multi_strerror)                                                                                   \
    X(curl_url)                                                                                              \
    X(curl_url_cleanup)                                                                                      \
    X(curl_url_get)                                                                                          \
    X(curl_url_set)                                                                                          \
    X(curl_url_strerror)
#define QB_CURL_MEMBER(name) decltype(&::name) name = nullptr;
    QB_CURL_FUNCTIONS(QB_CURL_MEMBER)
#undef QB_CURL_MEMBER
};

} // namespace qb
