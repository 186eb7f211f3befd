// Reading the browser's language and time zone, making the page's folders, opening addresses in a new tab.
#include "platform/web/WebPlatform.h"

#include "platform/core/Log.h"

#include <emscripten.h>

#include <filesystem>

namespace qb {

namespace {

// clang-format off
EM_JS(int, qb_page_japanese, (), {
    const langs = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
    return String(langs[0] || "").toLowerCase().startsWith("ja") ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(int, qb_page_utc_offset, (), { return -new Date().getTimezoneOffset() * 60; });
// clang-format on

// clang-format off
EM_JS(void, qb_page_open, (const char* url), {
    const address = UTF8ToString(url);
    // Only web addresses and mail links leave the page; noopener keeps the new tab away from this one.
    if (/^(https?:|mailto:)/i.test(address)) {
        window.open(address, "_blank", "noopener");
    }
});
// clang-format on

// The address without its query and fragment: those may carry identifiers that do not belong in a log.
std::string withoutQuery(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

} // namespace

std::string WebPlatform::browserLanguage() {
    return qb_page_japanese() != 0 ? "ja" : "en";
}

PlatformInfo WebPlatform::describe() {
    PlatformInfo info;
    info.kind = PlatformKind::Other;
    info.language = browserLanguage();
    info.appIdentifier = "jp.quibbet.app";
    info.appVersion = QUIBBET_VERSION;
    info.persistentDataPath = "/data/files";
    info.temporaryCachePath = "/data/cache";
    info.timeZoneOffsetSeconds = qb_page_utc_offset();
    std::error_code ec;
    std::filesystem::create_directories(info.persistentDataPath, ec);
    std::filesystem::create_directories(info.temporaryCachePath, ec);
    if (ec) {
        Log::error("Cannot create the data folders: " + ec.message());
    }
    return info;
}

void WebPlatform::openWithSystem(const std::string& url) {
    Log::info("open URL: " + Log::excerpt(withoutQuery(url)));
    qb_page_open(url.c_str());
}

} // namespace qb
