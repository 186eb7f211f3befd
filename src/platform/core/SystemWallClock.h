// The calendar clock of the system the game runs on.
#pragma once

#include "platform/core/WallClock.h"

namespace qb {

class SystemWallClock final : public WallClock {
  public:
    [[nodiscard]] std::int64_t utcSeconds() const override;
};

} // namespace qb
