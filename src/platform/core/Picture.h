// A picture of the screen as pixels, for comparing what a window shows with what it should show.
#pragma once

#include <cstdint>
#include <vector>

namespace qb {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xAARRGGBB, row by row

    // The share (0 to 1) of pixels in which a colour channel differs by more than `tolerance` (of 255);
    // 1 when the sizes differ.
    [[nodiscard]] double differenceFrom(const Picture& other, int tolerance = 24) const;
};

} // namespace qb
