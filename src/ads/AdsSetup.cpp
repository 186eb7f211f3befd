#include "ads/AdsSetup.h"

#include "platform/ComponentRegistry.h"

namespace qb {

void registerAdsComponents(ComponentRegistry& /*registry*/) {}

void resetAdsStatics() {}

} // namespace qb
