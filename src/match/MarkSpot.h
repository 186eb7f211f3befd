// Where the pair and miss marks go: beside the two cards of the attempt, never over them.
#pragma once

#include "platform/core/Math.h"
#include "shell/ScreenFit.h"

namespace qb {

// Where a pair or miss mark goes: as near the middle of the attempt's two cards as it can be without
// covering either of them, inside the room of the board. World units throughout.
class MarkSpot {
  public:
    struct Result {
        Vec2 centre;
        float scale = 1.0F; // of the mark's own size; below 1 when it had to shrink to find a place
        bool clear = false; // false: no place was found, the mark sits on the middle
    };

    // `gap` is the least distance kept between the mark and each card.
    static Result place(const ScreenFit::Box& a, const ScreenFit::Box& b, Vec2 size,
                        const ScreenFit::Box& room, float gap);
    static bool overlaps(const ScreenFit::Box& a, const ScreenFit::Box& b);
};

} // namespace qb
