// Turning the configured "adStandIns" object into the ad stand-ins' options.
#include "platform/standins/ads/AdStandInConfig.h"

#include "platform/core/Log.h"

namespace qb {

AdStandInOptions adStandInOptionsOf(const nlohmann::json& adStandIns) {
    std::vector<std::string> errors;
    AdStandInOptions options = AdStandInOptions::fromJson(adStandIns, "adStandIns", errors);
    for (const auto& e : errors) {
        Log::error(e);
    }
    return options;
}

} // namespace qb
