// The platform's queries (kind, language, app folders) and the system's URL handler.
#pragma once

#include <string>
#include <vector>

namespace qb {

enum class PlatformKind { Other, Android, IPhone };

const char* platformName(PlatformKind kind);

struct PlatformInfo {
    PlatformKind kind = PlatformKind::Other;
    std::string language = "en"; // two-letter system language
    std::string appIdentifier = "jp.quibbet.app";
    std::string appVersion = "1.0.0";
    std::string persistentDataPath;
    std::string temporaryCachePath;
    int timeZoneOffsetSeconds = 0;
};

// Platform queries and the system's URL handler. The base records what was opened (tests read it); the
// desktop backend also hands the address to the system.
class Platform {
  public:
    explicit Platform(PlatformInfo info) : info_(std::move(info)) {}
    virtual ~Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    Platform(Platform&&) = delete;
    Platform& operator=(Platform&&) = delete;

    [[nodiscard]] PlatformKind kind() const { return info_.kind; }
    [[nodiscard]] bool isJapanese() const { return info_.language == "ja"; }
    [[nodiscard]] const std::string& language() const { return info_.language; }
    [[nodiscard]] const std::string& appIdentifier() const { return info_.appIdentifier; }
    [[nodiscard]] const std::string& appVersion() const { return info_.appVersion; }
    [[nodiscard]] const std::string& persistentDataPath() const { return info_.persistentDataPath; }
    [[nodiscard]] const std::string& temporaryCachePath() const { return info_.temporaryCachePath; }
    [[nodiscard]] int timeZoneOffsetSeconds() const { return info_.timeZoneOffsetSeconds; }
    PlatformInfo& info() { return info_; }

    void openURL(const std::string& url);
    [[nodiscard]] const std::vector<std::string>& openedUrls() const { return opened_; }

    // Where a screen capture named `fileName` lands: relative to the persistent data folder, as the
    // phones' capture calls do. Returns "" for a name that would leave the app's own folder.
    [[nodiscard]] std::string resolveCapturePath(const std::string& fileName) const;

  protected:
    virtual void openWithSystem(const std::string& /*url*/) {}

  private:
    PlatformInfo info_;
    std::vector<std::string> opened_;
};

} // namespace qb
