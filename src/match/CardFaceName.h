// The names of the card faces, in Japanese and English.
#pragma once

#include <string>

namespace qb {

// What a card's picture shows, in words, for those who do not see the screen.
class CardFaceName {
  public:
    // The face's name in Japanese or English; its picture's file names it ("Cards/05_fish@2x": fish).
    [[nodiscard]] static std::string of(int faceNo, bool japanese);
    // The word a picture's name holds ("Cards/05_fish@2x" -> "fish"); "" when it holds none.
    [[nodiscard]] static std::string word(const std::string& imageName);
};

} // namespace qb
