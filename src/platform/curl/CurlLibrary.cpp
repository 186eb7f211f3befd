// Loading libcurl and looking up its functions, once, at the first request.
#include "platform/curl/CurlLibrary.h"

#include "platform/core/Log.h"

#include <dlfcn.h>

#include <memory>
#include <string>

namespace qb {

namespace {

// Function is deduced from the table member passed as out, so the untyped address from dlsym is
// stored with the signature the curl headers declare. A missing symbol leaves out null and returns
// false.
template <typename Function> bool lookUp(void* library, const char* name, Function& out) {
    out = reinterpret_cast<Function>(dlsym(library, name));
    return out != nullptr;
}

std::unique_ptr<CurlLibrary> load() {
    // RTLD_LOCAL keeps libcurl's symbols out of the lookup of objects loaded later, so they are
    // reached through this handle alone.
    void* library = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        // dlerror may return null, and building a std::string from null is undefined, hence the
        // "?".
        const char* why = dlerror();
        Log::error(std::string("HTTP client: cannot load libcurl: ") + (why != nullptr ? why : "?"));
        return nullptr;
    }
    auto curl = std::make_unique<CurlLibrary>();
    bool complete = true;
    // lookUp stands left of && so that it runs even after an earlier miss; complete stays false
    // once one name was not found.
    complete = lookUp(library, "curl_global_init", curl->curl_global_init) && complete;
    complete = lookUp(library, "curl_free", curl->curl_free) && complete;
    complete = lookUp(library, "curl_easy_init", curl->curl_easy_init) && complete;
    complete = lookUp(library, "curl_easy_cleanup", curl->curl_easy_cleanup) && complete;
    complete = lookUp(library, "curl_easy_setopt", curl->curl_easy_setopt) && complete;
    complete = lookUp(library, "curl_easy_getinfo", curl->curl_easy_getinfo) && complete;
    complete = lookUp(library, "curl_easy_strerror", curl->curl_easy_strerror) && complete;
    complete = lookUp(library, "curl_multi_init", curl->curl_multi_init) && complete;
    complete = lookUp(library, "curl_multi_cleanup", curl->curl_multi_cleanup) && complete;
    complete = lookUp(library, "curl_multi_add_handle", curl->curl_multi_add_handle) && complete;
    complete = lookUp(library, "curl_multi_remove_handle", curl->curl_multi_remove_handle) && complete;
    complete = lookUp(library, "curl_multi_perform", curl->curl_multi_perform) && complete;
    complete = lookUp(library, "curl_multi_info_read", curl->curl_multi_info_read) && complete;
    complete = lookUp(library, "curl_multi_strerror", curl->curl_multi_strerror) && complete;
    complete = lookUp(library, "curl_url", curl->curl_url) && complete;
    complete = lookUp(library, "curl_url_cleanup", curl->curl_url_cleanup) && complete;
    complete = lookUp(library, "curl_url_get", curl->curl_url_get) && complete;
    complete = lookUp(library, "curl_url_set", curl->curl_url_set) && complete;
    complete = lookUp(library, "curl_url_strerror", curl->curl_url_strerror) && complete;
    if (!complete) {
        Log::error("HTTP client: libcurl lacks a function this client needs");
        // Closing is fine at this point: nothing in the library has been called yet, and the table
        // of pointers into it is destroyed on return.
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
    // The function-local static runs load() once, even if threads arrive together. A null result
    // is kept as well, so a failed load is neither repeated nor logged again. The table stays
    // owned here; callers must not delete it.
    static const std::unique_ptr<CurlLibrary> curl = load();
    return curl.get();
}

} // namespace qb
