#include "screens/ScreensSetup.h"

#include "platform/ComponentRegistry.h"
#include "screens/LoadMng.h"

namespace qb {

void registerScreensComponents(ComponentRegistry& registry) { registry.add<LoadMng>("LoadMng"); }

void resetScreensStatics() { LoadMng::mng = nullptr; }

} // namespace qb
