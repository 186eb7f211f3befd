#include "platform/standins/ads/AdStandInConfig.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace qb {

AdStandInOptions adStandInOptionsOf(Engine& engine) {
    std::vector<std::string> errors;
    const nlohmann::json& config = engine.config();
    const nlohmann::json doc =
        config.is_object() && config.contains("adStandIns") ? config["adStandIns"] : nlohmann::json();
    AdStandInOptions options = AdStandInOptions::fromJson(doc, "adStandIns", errors);
    for (const auto& e : errors) {
        Log::error(e);
    }
    return options;
}

} // namespace qb
