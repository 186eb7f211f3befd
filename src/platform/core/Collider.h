// An object's tap area, in its local units.
#pragma once

#include "platform/core/Math.h"

namespace qb {

// An object's tap area in its local units, centred on the object plus `offset`. A zero size takes the
// size of the object's image.
struct Collider {
    Vec2 size;
    Vec2 offset;
    bool enabled = true;
    int sortOrder = 0;
};

} // namespace qb
