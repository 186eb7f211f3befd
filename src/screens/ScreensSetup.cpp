// Which screen components templates may name, and the clearing of their class-wide state.
#include "screens/ScreensSetup.h"

#include "platform/core/ComponentRegistry.h"
#include "screens/ClctMenu.h"
#include "screens/ClctMng.h"
#include "screens/EnterMotion.h"
#include "screens/HowtoMenu.h"
#include "screens/LoadMenu.h"
#include "screens/LoadMng.h"
#include "screens/RankingMng.h"
#include "screens/ResultMenu.h"
#include "screens/ResultMng.h"
#include "screens/StartMenu.h"
#include "screens/StartMng.h"
#include "screens/TapSound.h"

namespace qb {

// Makes the screen component types available to templates by adding each one to the registry, and
// separately clears the class-wide manager pointers. A new screen component has to be added here
// before a template can name it.
void registerScreensComponents(ComponentRegistry& registry) {
    registry.add<LoadMng>();
    registry.add<LoadMenu>();
    registry.add<StartMng>();
    registry.add<StartMenu>();
    registry.add<ResultMng>();
    registry.add<ResultMenu>();
    registry.add<HowtoMenu>();
    registry.add<ClctMng>();
    registry.add<ClctMenu>();
    registry.add<TapSound>();
    registry.add<EnterMotion>();
}

void resetScreensStatics() {
    // Only the pointers are dropped; no component is freed here. StartMng::start sets its own
    // again.
    LoadMng::mng = nullptr;
    StartMng::mng = nullptr;
}

} // namespace qb
