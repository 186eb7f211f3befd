// Which publisher components templates may name, and the clearing of their class-wide state.
#include "publisher/PublisherSetup.h"

#include "platform/core/ComponentRegistry.h"
#include "publisher/MbAlertMenu.h"
#include "publisher/MbOpenSettings.h"
#include "publisher/MbWebViewMenu.h"
#include "publisher/MbWebViewMng.h"
#include "publisher/Mibrac.h"

namespace qb {

void registerPublisherComponents(ComponentRegistry& registry) {
    registry.add<Mibrac>();
    registry.add<MbAlertMenu>();
    registry.add<MbWebViewMng>();
    registry.add<MbWebViewMenu>();
    registry.add<MbOpenSettings>();
}

void resetPublisherStatics() {
    Mibrac::resetStatics();
    MbWebViewMng::resetStatics();
}

} // namespace qb
