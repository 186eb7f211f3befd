// A component that fits a screen into the view of any portrait shape when the screen is created.
#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace qb {

class SceneObject;

// Fits a screen into the view of any portrait shape when it is created: headings stay inside the top,
// bottom rows are anchored above the banner, and the body between them shrinks when it does not fit.
class ScreenFit final : public Component {
  public:
    // The smart banner's height: 50 dp across a 360 dp wide phone (a tablet's 90 dp across 768 dp is less).
    static constexpr float bannerHeight = 0.9F;

    // The visible area in world units, as the screen adaptation sets it up.
    struct View {
        float top = 0.0F;       // top edge, lowered by the top inset
        float bottom = 0.0F;    // bottom edge, raised by the bottom inset
        float bannerTop = 0.0F; // top of the banner across the screen's real bottom edge
        float halfWidth = 0.0F;
    };
    // The world rectangle that a subtree's pictures, texts and tap areas take, pictures as wide as the
    // view (backgrounds) left out. Without `all`, inactive objects are left out too.
    struct Box {
        float left = 0.0F;
        float bottom = 0.0F;
        float right = 0.0F;
        float top = 0.0F;
        bool any = false;
        void add(const Box& other);
        [[nodiscard]] float width() const { return right - left; }
        [[nodiscard]] float height() const { return top - bottom; }
    };

    // Objects kept inside the top edge (moved down only when they would be cut), never scaled.
    std::vector<SceneObject*> Head;
    // Objects scaled and moved together into the space between the head and the bottom rows.
    std::vector<SceneObject*> Body;
    // The body's height when its pictures do not tell it (a poster with its picture in a background):
    // world heights at the template's placement; both 0 means measured.
    float BodyBottom = 0.0F;
    float BodyTop = 0.0F;
    // Bottom rows placed by the screen adaptation; their top bounds the body from below.
    std::vector<SceneObject*> Menu;
    // Bottom rows of this screen's own, put FootY above the bottom edge.
    std::vector<SceneObject*> Foot;
    float FootY = 1.5F;
    // Room kept between the parts and to the view's edges and the banner.
    float Margin = 0.1F;

    void fields(FieldBinder& b) override;
    void awake() override;
    [[nodiscard]] const char* typeName() const override { return "ScreenFit"; }

    static View view(const Scene& scene);
    static Box box(const SceneObject& root, bool all);
    // Scales `objects` by `s` about the view's vertical centre line and the height `fromY`, then moves
    // them so that height lands on `toY`.
    static void scaleAndMove(const std::vector<SceneObject*>& objects, float s, float fromY, float toY);
    static void moveY(SceneObject& obj, float dy);
};

} // namespace qb
