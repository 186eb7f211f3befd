// A component that calls an action once after some seconds of game time.
#pragma once

#include "platform/core/Component.h"

#include <functional>

namespace qb {

// Calls `action` once after `seconds` of game time; platform stand-ins use it to answer "later".
class DelayedCall final : public Component {
  public:
    float seconds = 0.0F;
    std::function<void()> action;
    // Destroy the carrying object after the call.
    bool destroyAfter = true;

    void start() override;
    [[nodiscard]] const char* typeName() const override { return "DelayedCall"; }

    // A new top-level object named `name` carrying the call.
    static DelayedCall& after(Scene& scene, const std::string& name, float seconds,
                              std::function<void()> action);

  private:
    Routine run();
};

} // namespace qb
