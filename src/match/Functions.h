// Shared stateless helpers: numbers as rows of digit pictures, and the installation identifier.
#pragma once

#include <string>
#include <vector>

namespace qb {

struct Image;
struct ImageSlot;
class Random;

// Shared stateless helpers: numbers as rows of digit pictures, and the installation identifier.
class Functions {
  public:
    // Slots entry 0 = units. Leading zeros hidden (slot 0 always shows a digit).
    static void DispNumber(int score, int digit, const std::vector<ImageSlot*>& renderers,
                           const std::vector<const Image*>& sprites);
    // As DispNumber, with leading zeros shown.
    static void DispNumberZero(int score, int digit, const std::vector<ImageSlot*>& renderers,
                               const std::vector<const Image*>& sprites);
    // Stores a new 16-character identifier in CmnMng::UUID.
    static void makeUUID(Random& random);
    static std::string makeIdentifier(Random& random);
};

} // namespace qb
