// An object's text label: its text, size, colour, alignment and wrapping.
#pragma once

#include "platform/core/Math.h"

#include <string>

namespace qb {

enum class TextAlign { Left, Center, Right };

// A text label. `fontSize` is in the object's local units (reference pixels under a layer). With
// `autoHeight` the object's height follows the laid-out text (wrapped to the object's width) every frame.
struct TextElement {
    std::string text;
    float fontSize = 28.0F;
    Color color{0.23F, 0.16F, 0.29F, 1.0F};
    TextAlign align = TextAlign::Center;
    bool enabled = true;
    bool wrap = true;
    bool autoHeight = false;
    float padding = 0.0F;
    int sortOrder = 0;
};

} // namespace qb
