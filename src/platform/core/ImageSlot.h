// An object's image element: one picture, or a solid colour, with its pivot and draw order.
#pragma once

#include "platform/core/Image.h"
#include "platform/core/Math.h"

namespace qb {

// Shows one image, or nothing. With `solid` set and no image it fills its object's size with its colour.
struct ImageSlot {
    const Image* image = nullptr;
    Color color;
    bool enabled = true;
    bool solid = false;
    int sortOrder = 0;
    Vec2 pivot{0.5F, 0.5F}; // 0,0 = bottom-left of the picture, 1,1 = top-right
};

} // namespace qb
