// The sound a button makes when it is tapped, with the sound switch on.
#pragma once

#include "platform/core/Component.h"

namespace qb {

// Plays its button's own sound (the object's audio player) on every tap while the sound switch is on.
class TapSound final : public Component {
  public:
    void onTap() override;
    [[nodiscard]] const char* typeName() const override { return "TapSound"; }
};

} // namespace qb
