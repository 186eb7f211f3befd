// One thing to draw (a picture, a rectangle or a text) in device pixels, as the scene hands it to a renderer.
#pragma once

#include "platform/core/Image.h"
#include "platform/core/Math.h"
#include "platform/core/TextElement.h"

#include <string>

namespace qb {

// One thing to draw, already in device pixels and in back-to-front order.
struct DrawItem {
    enum class Kind { Image, Rect, Text };
    Kind kind = Kind::Image;
    const Image* image = nullptr;
    PixelRect rect;
    Color color;
    std::string text;
    float fontPixels = 0.0F;
    TextAlign align = TextAlign::Center;
    bool wrap = true;
};

} // namespace qb
