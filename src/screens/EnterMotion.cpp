// A screen's entrance: its parts drop, grow and rise into the places the layout gave them.
#include "screens/EnterMotion.h"

#include "platform/core/FieldBinder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Tween.h"

namespace qb {

void EnterMotion::fields(FieldBinder& b) {
    b.field("Drop", Drop);
    b.field("Pop", Pop);
    b.field("Rise", Rise);
    b.field("Travel", Travel);
    b.field("Seconds", Seconds);
    b.field("Stagger", Stagger);
}

float EnterMotion::backOut(float t) {
    // A gentle overshoot (about 5 %), so a part never reaches far past the place the layout gave it.
    constexpr float c = 1.2F;
    const float u = t - 1.0F;
    return 1.0F + (c + 1.0F) * u * u * u + c * u * u;
}

void EnterMotion::start() {
    float delay = 0.0F;
    for (SceneObject* o : Drop) {
        slide(o, Travel, delay);
        delay += Stagger;
    }
    for (SceneObject* o : Pop) {
        grow(o, delay);
        delay += Stagger;
    }
    for (SceneObject* o : Rise) {
        slide(o, -Travel, delay);
        delay += Stagger;
    }
}

void EnterMotion::slide(SceneObject* obj, float from, float delay) {
    if (obj == nullptr) {
        return;
    }
    // The offset is added to where the layout put the part, so the part ends exactly there.
    const float home = obj->localPosition.y;
    const float offset = from / (obj->parent() != nullptr ? obj->parent()->worldScale().y : 1.0F);
    obj->localPosition.y = home + offset;
    TweenSpec s = TweenSpec::value(1.0F, 0.0F, Seconds);
    s.delay = delay;
    s.onUpdate = [obj, home, offset](float v) { obj->localPosition.y = home + offset * v * v; };
    s.onComplete = [obj, home] { obj->localPosition.y = home; };
    startTween(s);
}

void EnterMotion::grow(SceneObject* obj, float delay) {
    if (obj == nullptr) {
        return;
    }
    const Vec3 home = obj->localScale;
    obj->localScale = Vec3{0.0F, 0.0F, home.z};
    TweenSpec s = TweenSpec::value(0.0F, 1.0F, Seconds * 1.4F);
    s.delay = delay;
    s.onUpdate = [obj, home](float v) {
        const float k = backOut(v);
        obj->localScale = Vec3{home.x * k, home.y * k, home.z};
    };
    s.onComplete = [obj, home] { obj->localScale = home; };
    startTween(s);
}

} // namespace qb
