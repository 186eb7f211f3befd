// The share of pixels in which two pictures differ by more than a tolerance.
#include "platform/core/Picture.h"

#include <cstdlib>

namespace qb {

double Picture::differenceFrom(const Picture& other, int tolerance) const {
    // Two empty pictures also count as wholly different, which keeps the final division from
    // dividing by zero.
    if (width != other.width || height != other.height || pixels.size() != other.pixels.size() ||
        pixels.empty()) {
        return 1.0;
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t a = pixels[i];
        const std::uint32_t b = other.pixels[i];
        // Shifts 0, 8 and 16 compare blue, green and red; alpha is ignored.
        for (unsigned shift = 0; shift < 24; shift += 8) {
            const int ca = static_cast<int>((a >> shift) & 0xFFU);
            const int cb = static_cast<int>((b >> shift) & 0xFFU);
            // A gap equal to the tolerance passes: at 24, 100 matches 124 but not 125. The break
            // counts a pixel once.
            if (std::abs(ca - cb) > tolerance) {
                ++differing;
                break;
            }
        }
    }
    return static_cast<double>(differing) / static_cast<double>(pixels.size());
}

} // namespace qb
