#include "platform/curl/CurlLibrary.h"

#include "platform/Log.h"

#include <dlfcn.h>

#include <memory>
#include <string>

namespace qb {

namespace {

std::unique_ptr<CurlLibrary> load() {
    void* library = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        Log::error(std::string("HTTP client: cannot load libcurl: ") + (why != nullptr ? why : "?"));
        return nullptr;
    }
    auto curl = std::make_unique<CurlLibrary>();
    bool complete = true;
#define QB_CURL_LOOKUP(name)                                                                                 \
    curl->name = reinterpret_cast<decltype(curl->name)>(dlsym(library, #name));                              \
    complete = complete && curl->name != nullptr;
    QB_CURL_FUNCTIONS(QB_CURL_LOOKUP)
#undef QB_CURL_LOOKUP
    if (!complete) {
        Log::error("HTTP client: libcurl lacks a function this client needs");
        dlclose(library);
        return nullptr;
    }
    // libcurl wants one global init before any handle exists; it is never undone (nor is the library
    // unloaded), as handles may outlive any one client.
    const CURLcode rc = curl->curl_global_init(CURL_GLOBAL_DEFAULT);
    if (rc != CURLE_OK) {
        Log::error(std::string("HTTP client: libcurl init failed: ") + curl->curl_easy_strerror(rc));
        return nullptr;
    }
    return curl;
}

} // namespace

const CurlLibrary* CurlLibrary::get() {
    static const std::unique_ptr<CurlLibrary> curl = load();
    return curl.get();
}

} // namespace qb
