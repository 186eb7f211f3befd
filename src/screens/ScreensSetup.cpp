#include "screens/ScreensSetup.h"

#include "platform/core/ComponentRegistry.h"
#include "screens/ClctMenu.h"
#include "screens/ClctMng.h"
#include "screens/HowtoMenu.h"
#include "screens/LoadMenu.h"
#include "screens/LoadMng.h"
#include "screens/RankingMng.h"
#include "screens/ResultMenu.h"
#include "screens/ResultMng.h"
#include "screens/StartMenu.h"
#include "screens/StartMng.h"

namespace qb {

void registerScreensComponents(ComponentRegistry& registry) {
    registry.add<LoadMng>("LoadMng");
    registry.add<LoadMenu>("LoadMenu");
    registry.add<StartMng>("StartMng");
    registry.add<StartMenu>("StartMenu");
    registry.add<ResultMng>("ResultMng");
    registry.add<ResultMenu>("ResultMenu");
    registry.add<HowtoMenu>("HowtoMenu");
    registry.add<ClctMng>("ClctMng");
    registry.add<ClctMenu>("ClctMenu");
}

void resetScreensStatics() {
    LoadMng::mng = nullptr;
    StartMng::mng = nullptr;
}

} // namespace qb
