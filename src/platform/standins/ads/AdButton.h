// A button of an ad placeholder or the consent form, whose owner sets what a tap does.
#pragma once

#include "platform/core/Component.h"

#include <functional>

namespace qb {

// A button of an ad placeholder or the consent form; its owner sets what a tap does.
class AdButton final : public Component {
  public:
    std::function<void()> onTapped;

    void onTap() override;
    [[nodiscard]] const char* typeName() const override { return "AdButton"; }
};

} // namespace qb
