// The calendar clock interface, for the few decisions that depend on the date.
#pragma once

#include <cstdint>

namespace qb {

// The calendar time, for the few decisions that depend on it. Tests install a fixed one.
class WallClock {
  public:
    WallClock() = default;
    virtual ~WallClock() = default;
    WallClock(const WallClock&) = delete;
    WallClock& operator=(const WallClock&) = delete;
    WallClock(WallClock&&) = delete;
    WallClock& operator=(WallClock&&) = delete;

    // Seconds since 1970-01-01 00:00 UTC.
    [[nodiscard]] virtual std::int64_t utcSeconds() const = 0;
};

} // namespace qb
