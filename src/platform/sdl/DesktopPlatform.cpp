// Where a desktop run keeps its folders, which language it speaks, and how addresses reach the browser.
#include "platform/sdl/DesktopPlatform.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace qb {

namespace fs = std::filesystem;

namespace {

// Works out a desktop run's settings from the options first and the environment second. describe()
// gathers them: it takes the folder root from dataRoot() and the language from systemLanguage(),
// creates the folders and adds the time zone. An unset variable and an empty one count the same
// throughout.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::string(v) : std::string();
}

// The address without its query and fragment: those may carry identifiers that do not belong in a log.
std::string withoutQuery(const std::string& url) {
    return url.substr(0, url.find_first_of("?#"));
}

} // namespace

// A folder given in the options is used as it is, with no app folder added. Otherwise
// XDG_DATA_HOME comes before HOME, and with neither the data goes under the current folder.
std::string DesktopPlatform::dataRoot(const AppOptions& options) {
    if (!options.dataDir.empty()) {
        return options.dataDir;
    }
    const std::string xdg = env("XDG_DATA_HOME");
    if (!xdg.empty()) {
        return (fs::path(xdg) / "quibbet").string();
    }
    const std::string home = env("HOME");
    return (fs::path(home.empty() ? "." : home) / ".local" / "share" / "quibbet").string();
}

std::string DesktopPlatform::systemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string v = env(name);
        if (!v.empty()) {
            // The first variable that is set decides, even if a later one differs: LC_ALL=C with
            // LANG=ja_JP.UTF-8 gives "en".
            return v.rfind("ja", 0) == 0 ? "ja" : "en";
        }
    }
    return "en";
}

PlatformInfo DesktopPlatform::describe(const AppOptions& options) {
    PlatformInfo info;
    info.kind = options.platform;
    info.language = options.language.empty() ? systemLanguage() : options.language;
    info.appIdentifier = "jp.quibbet.app";
    info.appVersion = QUIBBET_VERSION;
    const fs::path root = dataRoot(options);
    fs::path persistent;
    fs::path cache;
    // Each kind gets its own folders under the root, so runs as different platforms do not share
    // saved data.
    switch (options.platform) {
    case PlatformKind::IPhone:
        // An iPhone app's sandbox: captures named "../Library/Caches/..." land in the cache folder.
        persistent = root / "iphone" / "Documents";
        cache = root / "iphone" / "Library" / "Caches";
        break;
    case PlatformKind::Android:
        persistent = root / "android" / "files";
        cache = root / "android" / "cache";
        break;
    case PlatformKind::Other:
        persistent = root / "files";
        cache = root / "cache";
        break;
    }
    std::error_code ec;
    fs::create_directories(persistent, ec);
    fs::create_directories(cache, ec);
    if (ec) {
        Log::error("Cannot create the data folders under " + root.string() + ": " + ec.message());
    }
    info.persistentDataPath = persistent.string();
    info.temporaryCachePath = cache.string();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr) {
        // Seconds east of UTC with any daylight saving in force now, such as 32400 for Japan. It
        // is read once, so a later change is not followed.
        info.timeZoneOffsetSeconds = static_cast<int>(local.tm_gmtoff);
    }
    return info;
}

void DesktopPlatform::openWithSystem(const std::string& url) {
    Log::info("open URL: " + Log::excerpt(withoutQuery(url)));
    // SDL gets the full address; only the log line is shortened. With the system browser off, the
    // log line is all that happens.
    if (useSystemBrowser_ && SDL_OpenURL(url.c_str()) != 0) {
        Log::error(std::string("Cannot open the address with the system: ") + SDL_GetError());
    }
}

} // namespace qb
