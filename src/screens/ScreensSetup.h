// The screens subsystem's part in the composition: its component types and the reset of its state.
#pragma once

namespace qb {

class ComponentRegistry;

// The component types of this subsystem that templates may name.
void registerScreensComponents(ComponentRegistry& registry);
// Clears this subsystem's class-wide state (tests start each case from a fresh app).
void resetScreensStatics();

} // namespace qb
