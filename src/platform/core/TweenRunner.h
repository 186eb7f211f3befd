// The runner that steps every animation of the scene and drops those whose owner or target goes away.
#pragma once

#include "platform/core/Tween.h"

#include <vector>

namespace qb {

class TweenRunner {
  public:
    void start(const Component* owner, const TweenSpec& spec);
    void step(float dt);
    // Drops every tween owned by the component or targeting the object, without calling back.
    void dropOwner(const Component* owner);
    void dropTarget(const SceneObject* target);
    [[nodiscard]] std::size_t count() const { return tweens_.size(); }
    [[nodiscard]] bool active() const { return !tweens_.empty(); }

  private:
    struct Running {
        const Component* owner = nullptr;
        TweenSpec spec;
        double elapsed = 0.0; // summed in double: float frame steps would drift past the end
        bool begun = false;
        bool dead = false;
    };
    static float read(const TweenSpec& s);
    static void write(const TweenSpec& s, float v);

    std::vector<Running> tweens_;
    bool stepping_ = false;
};

} // namespace qb
