// A calendar clock that stands still, for tests.
#pragma once

#include "platform/core/WallClock.h"

namespace qb {

// A clock that stands still, for tests.
class FixedWallClock final : public WallClock {
  public:
    explicit FixedWallClock(std::int64_t seconds = 0) : seconds_(seconds) {}
    [[nodiscard]] std::int64_t utcSeconds() const override { return seconds_; }

  private:
    std::int64_t seconds_;
};

} // namespace qb
