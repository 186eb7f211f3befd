// The readers of the information server's answers, each checking the whole answer before taking anything.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qb {

// Reading the information server's answers. Every reader checks the whole answer before anything is
// taken from it: an answer of the wrong shape counts as failed and changes nothing.
class MbProtocol {
  public:
    struct CommonInfo {
        std::vector<std::string> iPadModels;
        std::vector<std::pair<float, float>> iPhoneSizes;
    };
    // One row of the property answer, in answer order.
    struct PropertyRow {
        bool serverWide = false;
        bool maintenance = false;
        std::optional<std::string> appId;
        std::optional<std::string> version;
        std::optional<std::string> reviewVer;
        bool mobileAds = false;
        bool mobileAdsVideo = false;
    };
    struct Notification {
        std::optional<std::string> text;    // of the last entry; nothing for an empty list
        std::optional<std::string> linkUrl; // of the last entry that had one
    };

    static std::optional<CommonInfo> readCommonInfo(const std::string& body);
    static std::optional<std::vector<PropertyRow>> readProperty(const std::string& body,
                                                                const std::string& os);
    static std::optional<Notification> readNotification(const std::string& body, bool japanese);

    // "True"/"False" in any letter case; nothing for anything else.
    static std::optional<bool> truthValue(const std::string& text);
    // Whether the server's version is newer, compared per element over the app's elements.
    static bool needsUpdate(const std::string& appVersion, const std::string& serverVersion);
    // Non-empty decimal digits only.
    static std::optional<long> decimal(const std::string& text);
    // Code points of a UTF-8 text.
    static std::size_t characters(const std::string& text);
    // Hour of local time minus hour of UTC time, both 0..23.
    static int hourDifference(long long utcSeconds, int offsetSeconds);
};

} // namespace qb
