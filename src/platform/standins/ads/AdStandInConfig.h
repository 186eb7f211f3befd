#pragma once

#include "platform/standins/ads/AdStandInOptions.h"

namespace qb {

class Engine;

// The stand-in options of this run: the engine configuration's "adStandIns" object. Bad values are logged
// and keep their defaults.
AdStandInOptions adStandInOptionsOf(Engine& engine);

} // namespace qb
