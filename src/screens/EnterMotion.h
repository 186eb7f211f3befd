// The motion a screen comes in with: its parts drop, grow or rise into their places one after the other.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <vector>

namespace qb {

class SceneObject;

// Brings a screen in with motion on its first frame, after the screen has been laid out: parts drop in from
// above, grow from small with a little overshoot or rise from below, one after the other. Growing parts stay
// within their own place; dropping and rising ones pass over the edges of the view on their way.
class EnterMotion final : public Component {
  public:
    std::vector<SceneObject*> Drop;
    std::vector<SceneObject*> Pop;
    std::vector<SceneObject*> Rise;
    // World units the dropping and rising parts travel, and the seconds each part takes.
    float Travel = 1.2F;
    float Seconds = 0.35F;
    // Seconds between one part's start and the next one's.
    float Stagger = 0.08F;

    void fields(FieldBinder& b) override;
    void start() override;
    [[nodiscard]] const char* typeName() const override { return "EnterMotion"; }

    // The overshooting ease of the growing parts: 0 at 0, 1 at 1, a little above 1 just before.
    static float backOut(float t);

  private:
    void slide(SceneObject* obj, float from, float delay);
    void grow(SceneObject* obj, float delay);
};

} // namespace qb
