// The platforms' names, opening an address, and keeping screen captures inside the app's own folder.
#include "platform/core/Platform.h"

#include "platform/core/Log.h"

#include <filesystem>

namespace qb {

const char* platformName(PlatformKind kind) {
    switch (kind) {
    case PlatformKind::Android:
        return "android";
    case PlatformKind::IPhone:
        return "iphone";
    case PlatformKind::Other:
        break;
    }
    return "other";
}

void Platform::openURL(const std::string& url) {
    opened_.push_back(url);
    openWithSystem(url);
}

std::string Platform::resolveCapturePath(const std::string& fileName) const {
    namespace fs = std::filesystem;
    const fs::path base = fs::path(info_.persistentDataPath);
    const fs::path full = (base / fileName).lexically_normal();
    // The app folder is the parent of the persistent folder (the phone sandbox layout); nothing may land
    // outside it.
    const fs::path appRoot = base.parent_path().lexically_normal();
    const auto rel = full.lexically_relative(appRoot);
    if (rel.empty() || rel.native().rfind("..", 0) == 0) {
        Log::error("Screen capture refused outside the app folder: " + fileName);
        return {};
    }
    return full.string();
}

} // namespace qb
