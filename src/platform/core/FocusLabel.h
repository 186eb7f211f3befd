// A template's name for a button, in Japanese and English, for the keyboard's focus and screen readers.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace qb {

struct ImageSlot;

// A button's name for those who play without seeing the screen, in Japanese and English, set in the
// template; `first` puts the focus on this button when its screen opens. A switch names its other state
// while a picture of that state shows.
class FocusLabel final : public Component {
  public:
    std::string ja;
    std::string en;
    bool first = false;
    // A switch's other state: while this picture shows (the sound's "off" mark), the other name.
    ImageSlot* offMark = nullptr;
    std::string jaOff;
    std::string enOff;

    void fields(FieldBinder& b) override;
    [[nodiscard]] std::string focusLabel(bool japanese) const override;
    [[nodiscard]] bool focusFirst() const override { return first; }
    [[nodiscard]] const char* typeName() const override { return "FocusLabel"; }
};

} // namespace qb
