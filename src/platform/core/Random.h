// The shared seeded integer generator, which draws the same numbers with every standard library.
#pragma once

#include <cstdint>

namespace qb {

// The shared integer generator. Its own uniform draw (not <random>'s distributions) keeps a seeded run
// identical across standard libraries, which the web build relies on.
class Random {
  public:
    explicit Random(std::uint64_t seed = 0x9E3779B97F4A7C15ULL);

    void seed(std::uint64_t seed);
    static std::uint64_t entropySeed();

    // Integer in [min, max); returns min when the range is empty.
    int range(int min, int max);

  private:
    std::uint64_t next();
    std::uint64_t s_[4]{};
};

} // namespace qb
