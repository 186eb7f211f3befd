// The orthographic camera that maps world units to screen pixels and back.
#pragma once

#include "platform/core/Math.h"

namespace qb {

// Orthographic camera centred on the world origin. `orthoSize` is half the visible height in world units.
struct Camera {
    int screenWidth = 720;
    int screenHeight = 1280;
    float orthoSize = 5.0F;

    [[nodiscard]] float halfWidth() const {
        return orthoSize * static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    }
    [[nodiscard]] float pixelsPerUnit() const {
        return static_cast<float>(screenHeight) / (2.0F * orthoSize);
    }
    [[nodiscard]] Vec2 worldToScreen(float wx, float wy) const {
        const float ppu = pixelsPerUnit();
        return {(wx + halfWidth()) * ppu, (orthoSize - wy) * ppu};
    }
    [[nodiscard]] Vec2 screenToWorld(float px, float py) const {
        const float ppu = pixelsPerUnit();
        return {px / ppu - halfWidth(), orthoSize - py / ppu};
    }
};

} // namespace qb
