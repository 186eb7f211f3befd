#include "ads/AdsSetup.h"

#include "ads/AppOpenAdMng.h"
#include "ads/MediationAdMng.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/standins/ads/AdButton.h"
#include "shell/AppConfig.h"

namespace qb {

void registerAdsComponents(ComponentRegistry& registry) {
    registry.add<MediationAdMng>("MediationAdMng");
    registry.add<AppOpenAdMng>("AppOpenAdMng");
    registry.add<AdButton>("AdButton");
}

void resetAdsStatics() {
    MediationAdMng::resetStatics();
    AppOpenAdMng::resetStatics();
}

void prepareAdStandIns(Engine& engine) {
    nlohmann::json& config = engine.config();
    if (!config.is_object() || config.contains("adStandIns")) {
        return;
    }
    config["adStandIns"] = AppConfig::current().adStandIns;
}

} // namespace qb
