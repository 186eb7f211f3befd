// The kinds of animation, how each reads and writes its property, and stepping them to their end.
#include "platform/core/TweenRunner.h"

#include "platform/core/SceneObject.h"

#include <algorithm>

namespace qb {

namespace {
// A frame that ends within this of a tween's end completes it, so float steps never add a frame.
constexpr double timeTolerance = 1e-6;
} // namespace

// The other object factories build on this one and replace only the kind. hasFrom stays false, so
// the start value is taken from the object when the tween begins, not when the spec is made.
TweenSpec TweenSpec::scaleX(SceneObject* obj, float target, float seconds) {
    TweenSpec s;
    s.kind = TweenKind::ScaleX;
    s.target = obj;
    s.to = target;
    s.duration = seconds;
    return s;
}

TweenSpec TweenSpec::worldY(SceneObject* obj, float target, float seconds) {
    TweenSpec s = scaleX(obj, target, seconds);
    s.kind = TweenKind::WorldY;
    return s;
}

TweenSpec TweenSpec::localY(SceneObject* obj, float target, float seconds) {
    TweenSpec s = scaleX(obj, target, seconds);
    s.kind = TweenKind::LocalY;
    return s;
}

TweenSpec TweenSpec::volume(SceneObject* objWithAudio, float target, float seconds) {
    TweenSpec s = scaleX(objWithAudio, target, seconds);
    s.kind = TweenKind::Volume;
    return s;
}

// Has no target, so the start must be given here: read() can only hand back `from` for this kind,
// and write() stores nothing. The values reach the caller through onUpdate alone.
TweenSpec TweenSpec::value(float fromValue, float target, float seconds) {
    TweenSpec s;
    s.kind = TweenKind::Value;
    s.hasFrom = true;
    s.from = fromValue;
    s.to = target;
    s.duration = seconds;
    return s;
}

float TweenRunner::read(const TweenSpec& s) {
    SceneObject* t = s.target;
    switch (s.kind) {
    case TweenKind::ScaleX:
        return t != nullptr ? t->localScale.x : 0.0F;
    case TweenKind::ScaleY:
        return t != nullptr ? t->localScale.y : 0.0F;
    case TweenKind::LocalX:
        return t != nullptr ? t->localPosition.x : 0.0F;
    case TweenKind::LocalY:
        return t != nullptr ? t->localPosition.y : 0.0F;
    case TweenKind::WorldY:
        return t != nullptr ? t->worldPosition().y : 0.0F;
    case TweenKind::Volume:
        return (t != nullptr && t->audio) ? t->audio->volume() : 0.0F;
    case TweenKind::Value:
        return s.from;
    }
    return 0.0F;
}

// A plain value passes the null check because its case never touches the target; every other kind
// needs an object.
void TweenRunner::write(const TweenSpec& s, float v) {
    SceneObject* t = s.target;
    if (t == nullptr && s.kind != TweenKind::Value) {
        return;
    }
    switch (s.kind) {
    case TweenKind::ScaleX:
        t->localScale.x = v;
        break;
    case TweenKind::ScaleY:
        t->localScale.y = v;
        break;
    case TweenKind::LocalX:
        t->localPosition.x = v;
        break;
    case TweenKind::LocalY:
        t->localPosition.y = v;
        break;
    // The position is read again on each write, so x and z keep whatever else has moved them and
    // only y is driven.
    case TweenKind::WorldY: {
        Vec3 p = t->worldPosition();
        p.y = v;
        t->setWorldPosition(p);
        break;
    }
    case TweenKind::Volume:
        if (t->audio) {
            t->audio->setVolume(v);
        }
        break;
    case TweenKind::Value:
        break;
    }
}

// Nothing is applied yet: even a tween without delay or duration first writes its property in a
// later step().
void TweenRunner::start(const Component* owner, const TweenSpec& spec) {
    Running r;
    r.owner = owner;
    r.spec = spec;
    tweens_.push_back(std::move(r));
}

void TweenRunner::step(float dt) {
    stepping_ = true;
    // Index loop: callbacks may start new tweens (appended, first stepped next frame).
    const std::size_t n = tweens_.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A callback earlier in this step may have dropped this entry, which stays in place until
        // the loop ends.
        if (tweens_[i].dead) {
            continue;
        }
        tweens_[i].elapsed += static_cast<double>(dt);
        if (tweens_[i].elapsed + timeTolerance < static_cast<double>(tweens_[i].spec.delay)) {
            continue;
        }
        // The start value is read once, after the delay, so changes made to the property while
        // waiting are taken into account.
        if (!tweens_[i].begun) {
            tweens_[i].begun = true;
            if (!tweens_[i].spec.hasFrom) {
                tweens_[i].spec.from = read(tweens_[i].spec);
                tweens_[i].spec.hasFrom = true;
            }
        }
        const TweenSpec& s = tweens_[i].spec;
        const double run = tweens_[i].elapsed - static_cast<double>(s.delay);
        // A duration of zero or less finishes at once and never reaches the division. With delay
        // 0.5, duration 0.4 and elapsed 0.6, run is 0.1 and t is 0.25; going from 1 to 3 then
        // gives 1.5.
        const float t = s.duration <= 0.0F || run + timeTolerance >= static_cast<double>(s.duration)
                            ? 1.0F
                            : static_cast<float>(run / static_cast<double>(s.duration));
        // The last step writes `to` itself, so rounding or a long frame cannot leave the property
        // short of the target or past it.
        const float v = t >= 1.0F ? s.to : s.from + (s.to - s.from) * t;
        write(s, v);
        // Copy the callbacks: they may add tweens, which can move the vector.
        if (s.onUpdate) {
            auto cb = s.onUpdate;
            cb(v);
        }
        if (t >= 1.0F) {
            // Indexed afresh, since onUpdate may have moved the vector and left `s` dangling.
            tweens_[i].dead = true;
            auto done = tweens_[i].spec.onComplete;
            if (done) {
                done();
            }
        }
    }
    stepping_ = false;
    // Finished and dropped entries go only now, so the indexes held during the loop stay valid.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Running& r) { return r.dead; }),
                  tweens_.end());
}

// During a step() the entries are only marked, since erasing would shift those the loop has yet to
// visit; step() removes them at its end.
void TweenRunner::dropOwner(const Component* owner) {
    for (auto& r : tweens_) {
        if (r.owner == owner) {
            r.dead = true;
        }
    }
    if (!stepping_) {
        tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Running& r) { return r.dead; }),
                      tweens_.end());
    }
}

// Must be called before the object is destroyed, because tweens hold a plain pointer that read()
// and write() follow. It defers removal during a step as dropOwner() does.
void TweenRunner::dropTarget(const SceneObject* target) {
    for (auto& r : tweens_) {
        if (r.spec.target == target) {
            r.dead = true;
        }
    }
    if (!stepping_) {
        tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const Running& r) { return r.dead; }),
                      tweens_.end());
    }
}

} // namespace qb
