/*
 * Declares a wall clock that is read in UTC seconds.
 */
#pragma once

#include "platform/WallClock.h"

namespace qb {

class SystemWallClock final : public WallClock {
  public:
    [[nodiscard]] std::int64_t utcSeconds() const override;
};

} // namespace qb
