#pragma once

#include "platform/Component.h"

namespace qb {

class SceneObject;

// A card of the test scene: a tap narrows it to nothing, turns it over and widens it back.
// Its face is a child object that is shown while the card lies face up.
class DemoCard final : public Component {
  public:
    static constexpr float halfTurnSeconds = 0.12F;

    SceneObject* face = nullptr;

    void fields(FieldBinder& b) override;
    void onTap() override;
    [[nodiscard]] const char* typeName() const override { return "DemoCard"; }

    [[nodiscard]] bool turning() const { return turning_; }

  private:
    bool turning_ = false;
};

} // namespace qb
