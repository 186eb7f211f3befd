// A template's name for a button, in Japanese and English, for the keyboard's focus and screen readers.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace qb {

// A button's name for those who play without seeing the screen, in Japanese and English, set in the
// template; `first` puts the focus on this button when its screen opens.
class FocusLabel final : public Component {
  public:
    std::string ja;
    std::string en;
    bool first = false;

    void fields(FieldBinder& b) override;
    [[nodiscard]] std::string focusLabel(bool japanese) const override { return japanese ? ja : en; }
    [[nodiscard]] bool focusFirst() const override { return first; }
    [[nodiscard]] const char* typeName() const override { return "FocusLabel"; }
};

} // namespace qb
