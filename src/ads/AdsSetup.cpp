// Which ad managers templates may name, and the clearing of their class-wide state.
#include "ads/AdsSetup.h"

#include "ads/AppOpenAdMng.h"
#include "ads/MediationAdMng.h"
#include "platform/core/ComponentRegistry.h"

namespace qb {

void registerAdsComponents(ComponentRegistry& registry) {
    registry.add<MediationAdMng>();
    registry.add<AppOpenAdMng>();
}

void resetAdsStatics() {
    MediationAdMng::resetStatics();
    AppOpenAdMng::resetStatics();
}

} // namespace qb
