// Reading the system's calendar time.
#include "platform/core/SystemWallClock.h"

#include <ctime>

namespace qb {

std::int64_t SystemWallClock::utcSeconds() const {
    return static_cast<std::int64_t>(std::time(nullptr));
}

} // namespace qb
