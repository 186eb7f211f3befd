// A star or the "later" button of the desktop review dialog.
#pragma once

#include "platform/core/Component.h"

namespace qb {

// A star (1..5) or the "later" button (0) of the desktop review dialog.
class DesktopReviewButton final : public Component {
  public:
    int value = 0;

    void fields(FieldBinder& b) override;
    void onTap() override;
    [[nodiscard]] const char* typeName() const override { return "DesktopReviewButton"; }
};

} // namespace qb
