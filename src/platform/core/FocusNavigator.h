// The keyboard's focus over the front-most screen, its ring, and taps by key.
#pragma once

#include "platform/core/DrawItem.h"
#include "platform/core/Key.h"
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace qb {

class Scene;
class SceneObject;

// One named object of the front-most screen, as the keyboard and a screen reader see it.
struct FocusItem {
    SceneObject* object = nullptr;
    std::string label;
    PixelRect rect; // its collider, in device pixels
    bool tappable = false;
    int row = 0; // rows top to bottom, each left to right: the reading order
};

// Keyboard and controller play: a focus that moves between the enabled, tappable objects of the
// front-most screen in reading order, a ring drawn around it, and taps through the same collider routing a
// touch takes (what blocks a touch blocks a key). An object takes part when a component of it gives it a
// name (Component::focusLabel).
class FocusNavigator {
  public:
    // How long the ring takes to close in on its object.
    static constexpr float ringSeconds = 0.18F;

    explicit FocusNavigator(Scene& scene);

    // Follows the screens even before the first key (a screen reader's mirror of the page wants that).
    void setTracking(bool on) { tracking_ = on; }
    [[nodiscard]] bool tracking() const { return tracking_; }
    void setJapanese(bool japanese) { japanese_ = japanese; }

    // A key, with the scene laid out as it is shown. The first key shows the ring where the focus is;
    // Activate taps the focused object; Back is the host's to handle.
    void press(Key key);
    // A touch or a click: the ring goes until the next key.
    void pointerUsed();
    // A frame of `dt` seconds: the ring closes in on its object.
    void advance(float dt);
    // Keeps the focus on something the screens show: a screen that opens puts it on its first object, an
    // overlay that closes gives it back to where it was.
    void refresh();

    [[nodiscard]] SceneObject* focused() const { return focused_; }
    // Puts the focus on an object, as the keys would (a screen reader chose it).
    void focusObject(SceneObject* obj) { focus(obj, true); }
    [[nodiscard]] bool ringShown() const { return ringShown_ && focused_ != nullptr; }
    // The named objects of the front-most screen in reading order.
    [[nodiscard]] std::vector<FocusItem> items() const;
    // The ring's rectangles, drawn over everything else.
    void appendRing(std::vector<DrawItem>& out) const;

  private:
    struct Remembered {
        SceneObject* object = nullptr;
        std::string name;
    };
    [[nodiscard]] bool alive(const Remembered& r) const;
    [[nodiscard]] std::string labelOf(const SceneObject& obj) const;
    [[nodiscard]] bool wantsFirst(const SceneObject& obj) const;
    void focus(SceneObject* obj, bool byUser);
    void move(Key key, const std::vector<FocusItem>& list);
    void tap(const std::vector<FocusItem>& list);
    void animateRing();

    Scene* scene_;
    bool tracking_ = false;
    bool japanese_ = false;
    SceneObject* focused_ = nullptr;
    std::string focusedName_;
    // The focus was put there by a screen opening, not by a key: a first object that turns up later
    // (a start button shown once loading ends) takes it.
    bool automatic_ = true;
    bool ringShown_ = false;
    float ringGrow_ = 1.0F; // 0 when the ring starts wide, 1 when it sits on its object
    // Objects that had the focus when something covered them, the latest last.
    std::vector<Remembered> covered_;
};

} // namespace qb
