// One animation of a property (scale, position, volume or a plain value) to a target over some seconds.
#pragma once

#include <functional>

namespace qb {

class AudioPlayer;
class Component;
class SceneObject;

enum class TweenKind { ScaleX, ScaleY, LocalX, LocalY, WorldY, Volume, Value };

// One animation: a property from its current value (or `from`) to `to` over `duration` seconds, linear,
// after `delay`. `onUpdate` gets each new value; `onComplete` is called exactly once at the end.
struct TweenSpec {
    TweenKind kind = TweenKind::Value;
    SceneObject* target = nullptr; // scale and position tweens
    float to = 0.0F;
    bool hasFrom = false;
    float from = 0.0F;
    float duration = 0.0F;
    float delay = 0.0F;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;

    static TweenSpec scaleX(SceneObject* obj, float target, float seconds);
    static TweenSpec worldY(SceneObject* obj, float target, float seconds);
    static TweenSpec localY(SceneObject* obj, float target, float seconds);
    static TweenSpec volume(SceneObject* objWithAudio, float target, float seconds);
    static TweenSpec value(float fromValue, float target, float seconds);
};

} // namespace qb
