#pragma once

namespace qb {

class ComponentRegistry;
class Engine;

// The component types of this subsystem that templates may name.
void registerAdsComponents(ComponentRegistry& registry);
// Clears this subsystem's class-wide state (tests start each case from a fresh app).
void resetAdsStatics();
// Hands the configured stand-in behaviour ("adStandIns") to the engine, unless the host already set it.
void prepareAdStandIns(Engine& engine);

} // namespace qb
