// The generator's seeding, its xoshiro256** draws, and integer ranges without modulo bias.
#include "platform/core/Random.h"

#include <chrono>
#include <random>

namespace qb {

namespace {
// Advances `x` in place, so repeated calls on one variable give a sequence.
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31U);
}
// `k` must be 1 to 63: at 0 the right shift would be by 64, which is undefined.
std::uint64_t rotl(std::uint64_t x, int k) {
    return (x << static_cast<unsigned>(k)) | (x >> static_cast<unsigned>(64 - k));
}
} // namespace

Random::Random(std::uint64_t seedValue) {
    seed(seedValue);
}

void Random::seed(std::uint64_t seedValue) {
    // The four words come from distinct counter values, so they differ even for seed 0; an
    // all-zero state would yield only zeros.
    for (auto& s : s_) {
        s = splitmix(seedValue);
    }
}

std::uint64_t Random::entropySeed() {
    std::random_device rd;
    const auto t = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return (static_cast<std::uint64_t>(rd()) << 32U) ^ rd() ^ t;
}

// xoshiro256**
std::uint64_t Random::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17U;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Widened before subtracting, since `max - min` can overflow an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection sampling: no modulo bias.
    const std::uint64_t limit = UINT64_MAX - (UINT64_MAX % span);
    // `limit` is a multiple of `span`; for a span of 6 the top four values are redrawn, so a call
    // may use several draws.
    std::uint64_t v = next();
    while (v >= limit) {
        v = next();
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(v % span));
}

} // namespace qb
