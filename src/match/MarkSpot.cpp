// Finds the place of a pair or miss mark beside the two cards it is about.
#include "match/MarkSpot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb {

namespace {

ScreenFit::Box around(Vec2 c, Vec2 size) {
    ScreenFit::Box b;
    b.left = c.x - size.x * 0.5F;
    b.right = c.x + size.x * 0.5F;
    b.bottom = c.y - size.y * 0.5F;
    b.top = c.y + size.y * 0.5F;
    b.any = true;
    return b;
}

// Padding the card's box by the gap lets one overlap test enforce both rules, not covering the
// card and keeping the distance.
ScreenFit::Box grown(const ScreenFit::Box& b, float by) {
    ScreenFit::Box g = b;
    g.left -= by;
    g.right += by;
    g.bottom -= by;
    g.top += by;
    return g;
}

} // namespace

// The comparisons are strict, so boxes that only share an edge do not overlap and a mark may sit
// exactly the gap away.
bool MarkSpot::overlaps(const ScreenFit::Box& a, const ScreenFit::Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

MarkSpot::Result MarkSpot::place(const ScreenFit::Box& a, const ScreenFit::Box& b, Vec2 size,
                                 const ScreenFit::Box& room, float gap) {
    // The mean of the four edges is the midpoint between the two centres: cards spanning x 0 to 2
    // and 4 to 6 give 3.
    const Vec2 middle{(a.left + a.right + b.left + b.right) * 0.25F,
                      (a.bottom + a.top + b.bottom + b.top) * 0.25F};
    const ScreenFit::Box keepA = grown(a, gap);
    const ScreenFit::Box keepB = grown(b, gap);
    // Full size first; a mark too large for any free place shrinks a step at a time.
    float scale = 1.0F;
    // The scales tried are 1, 0.8, 0.64 and 0.512, and the first with a free place wins.
    for (int attempt = 0; attempt < 4; ++attempt, scale *= 0.8F) {
        const Vec2 s{size.x * scale, size.y * scale};
        // These limits hold the mark's centre so that the whole mark stays in the room; they cross
        // when it is too large.
        const float lowX = room.left + s.x * 0.5F;
        const float highX = room.right - s.x * 0.5F;
        const float lowY = room.bottom + s.y * 0.5F;
        const float highY = room.top - s.y * 0.5F;
        if (lowX > highX || lowY > highY) {
            continue;
        }
        // Both sides of the size must be above zero, or the loops below would not advance.
        const float step = std::min(s.x, s.y) / 8.0F;
        float best = std::numeric_limits<float>::infinity();
        Vec2 bestAt;
        // The half step of slack admits a sample just past the edge, which the clamp pulls back:
        // from 0 to 1 by 0.35, the last one, 1.05, becomes 1.
        for (float y = lowY; y <= highY + step * 0.5F; y += step) {
            for (float x = lowX; x <= highX + step * 0.5F; x += step) {
                const Vec2 c{std::min(x, highX), std::min(y, highY)};
                const ScreenFit::Box m = around(c, s);
                if (overlaps(m, keepA) || overlaps(m, keepB)) {
                    continue;
                }
                const float d = std::hypot(c.x - middle.x, c.y - middle.y);
                if (d < best) {
                    best = d;
                    bestAt = c;
                }
            }
        }
        if (std::isfinite(best)) {
            return Result{bestAt, scale, true};
        }
    }
    return Result{middle, 1.0F, false};
}

} // namespace qb
