#include "publisher/PublisherSetup.h"

#include "platform/core/ComponentRegistry.h"
#include "publisher/MbAlertMenu.h"
#include "publisher/MbOpenSettings.h"
#include "publisher/MbWebViewMenu.h"
#include "publisher/MbWebViewMng.h"
#include "publisher/Mibrac.h"

namespace qb {

void registerPublisherComponents(ComponentRegistry& registry) {
    registry.add<Mibrac>("Mibrac");
    registry.add<MbAlertMenu>("MbAlertMenu");
    registry.add<MbWebViewMng>("MbWebViewMng");
    registry.add<MbWebViewMenu>("MbWebViewMenu");
    registry.add<MbOpenSettings>("MbOpenSettings");
}

void resetPublisherStatics() {
    Mibrac::resetStatics();
    MbWebViewMng::resetStatics();
}

} // namespace qb
