// Measuring the view and a screen's contents, moving its headings and bottom rows, and shrinking its body.
#include "shell/ScreenFit.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldBinder.h"
#include "shell/UiMng.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

// Pictures this wide are backgrounds: the view is always 6.4 units wide.
constexpr float backdropWidth = 6.3F;
// The screen adaptation's heights and the camera's differ by the camera's rounding to whole pixels.
constexpr float edgeSlack = 0.02F;

// `size` and `offset` are in the object's own units, `pivot` is a fraction of the size. A 2 by 1
// picture at scale 0.5 with a centred pivot at the origin spans -0.5 to 0.5 across and -0.25 to
// 0.25 up.
void addRect(ScreenFit::Box& box, const SceneObject& o, Vec2 size, Vec2 pivot, Vec2 offset) {
    const Vec3 ws = o.worldScale();
    const Vec3 wp = o.worldPosition();
    // A mirrored object has a negative scale; the absolute value keeps left below right.
    const float w = std::fabs(size.x * ws.x);
    const float h = std::fabs(size.y * ws.y);
    if (w <= 0.0F || h <= 0.0F || w >= backdropWidth) {
        return;
    }
    ScreenFit::Box r;
    r.left = wp.x + offset.x * ws.x - pivot.x * w;
    r.bottom = wp.y + offset.y * ws.y - pivot.y * h;
    r.right = r.left + w;
    r.top = r.bottom + h;
    r.any = true;
    box.add(r);
}

// A size set on either axis wins over the picture's natural one. With neither, the zero size makes
// addRect skip the object.
Vec2 ownSize(const SceneObject& o) {
    if (o.size.x != 0.0F || o.size.y != 0.0F) {
        return o.size;
    }
    if (o.image && o.image->image != nullptr) {
        return {o.image->image->worldWidth(), o.image->image->worldHeight()};
    }
    return {};
}

// Without `all`, an inactive object hides its whole subtree, while a disabled picture, text or
// collider drops only its own rectangle and the children are still visited.
void addSubtree(ScreenFit::Box& box, const SceneObject& o, bool all) {
    if (!all && !o.activeSelf()) {
        return;
    }
    if (o.image && (o.image->image != nullptr || o.image->solid) && (all || o.image->enabled)) {
        addRect(box, o, ownSize(o), o.image->pivot, {});
    }
    if (o.text && (all || o.text->enabled)) {
        addRect(box, o, o.size, {0.5F, 0.5F}, {});
    }
    if (o.collider && (all || o.collider->enabled)) {
        const Collider& c = *o.collider;
        addRect(box, o, (c.size.x != 0.0F || c.size.y != 0.0F) ? c.size : ownSize(o), {0.5F, 0.5F}, c.offset);
    }
    for (const auto& child : o.children()) {
        addSubtree(box, *child, all);
    }
}

} // namespace

void ScreenFit::Box::add(const Box& other) {
    if (!other.any) {
        return;
    }
    // The first rectangle is copied: taking minima and maxima against the zero defaults would
    // stretch the box to the origin.
    if (!any) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    bottom = std::min(bottom, other.bottom);
    right = std::max(right, other.right);
    top = std::max(top, other.top);
}

void ScreenFit::fields(FieldBinder& b) {
    b.field("Head", Head);
    b.field("Body", Body);
    b.field("BodyBottom", BodyBottom);
    b.field("BodyTop", BodyTop);
    b.field("Menu", Menu);
    b.field("Foot", Foot);
    b.field("FootY", FootY);
    b.field("Margin", Margin);
}

// The insets count only once UiMng::UIControl has set them. A 1080 by 2400 screen then has half =
// 7.11 and an inset of 71, so top is 6.40 and bottom -6.40.
ScreenFit::View ScreenFit::view(const Scene& scene) {
    // Worked out from the screen itself: the title is laid out before the camera is fitted.
    const Camera& cam = scene.camera();
    const float ppu = UiMng::mng != nullptr ? UiMng::mng->pixelsToUnits : 100.0F;
    const float half = UiMng::orthoSizeFor(cam.screenWidth, cam.screenHeight, UiMng::targetWidth, ppu);
    View v;
    v.top = half - static_cast<float>(UiMng::addTop) / 100.0F;
    v.bottom = static_cast<float>(UiMng::addBot) / 100.0F - half;
    v.bannerTop = bannerHeight - half;
    v.halfWidth = half * static_cast<float>(cam.screenWidth) / static_cast<float>(cam.screenHeight);
    return v;
}

ScreenFit::Box ScreenFit::box(const SceneObject& root, bool all) {
    Box b;
    addSubtree(b, root, all);
    return b;
}

void ScreenFit::moveY(SceneObject& obj, float dy) {
    Vec3 p = obj.worldPosition();
    p.y += dy;
    obj.setWorldPosition(p);
}

// With s = 0.5, fromY = 1 and toY = 2, an object at (2, 3) lands on (1, 3). An object listed twice
// would be scaled twice.
void ScreenFit::scaleAndMove(const std::vector<SceneObject*>& objects, float s, float fromY, float toY) {
    for (SceneObject* o : objects) {
        if (o == nullptr) {
            continue;
        }
        Vec3 p = o->worldPosition();
        p.x *= s;
        p.y = toY + (p.y - fromY) * s;
        o->setWorldPosition(p);
        o->localScale.x *= s;
        o->localScale.y *= s;
    }
}

// The order matters: headings and foot rows are put in place first, because the band left for the
// body is measured from where they end up. Hidden parts are measured too, so room is kept for them
// when they appear.
void ScreenFit::awake() {
    const View v = view(scene());
    float bandTop = v.top - Margin;
    bool headed = false;
    float headBottom = bandTop;
    for (SceneObject* h : Head) {
        if (h == nullptr) {
            continue;
        }
        Box b = box(*h, true);
        if (!b.any) {
            continue;
        }
        // A heading hung from the very top edge (the short screens' logo) stays there.
        if (b.top > v.top + edgeSlack) {
            // The box is measured again after the move, since its bottom edge limits the body.
            moveY(*h, bandTop - b.top);
            b = box(*h, true);
        }
        headBottom = headed ? std::min(headBottom, b.bottom) : b.bottom;
        headed = true;
    }
    if (headed) {
        bandTop = headBottom - Margin;
    }
    for (SceneObject* f : Foot) {
        if (f != nullptr) {
            Vec3 p = f->worldPosition();
            // This sets the object's own position, not its lower edge, and must come before the
            // rows are measured below.
            p.y = v.bottom + FootY;
            f->setWorldPosition(p);
        }
    }
    // The banner sets the lowest limit; rows can only raise it.
    float bandBottom = v.bannerTop + Margin;
    for (const auto* rows : {&Menu, &Foot}) {
        for (SceneObject* m : *rows) {
            if (m != nullptr) {
                const Box b = box(*m, true);
                if (b.any) {
                    bandBottom = std::max(bandBottom, b.top + Margin);
                }
            }
        }
    }

    Box body;
    for (SceneObject* o : Body) {
        if (o != nullptr) {
            body.add(box(*o, true));
        }
    }
    // Stated heights replace the measured ones entirely, even when pictures were found.
    if (BodyTop > BodyBottom) {
        body.bottom = BodyBottom;
        body.top = BodyTop;
        body.any = true;
    }
    // Also keeps the division by the height below from meeting zero.
    if (!body.any || body.height() <= 0.0F) {
        return;
    }
    const float room = bandTop - bandBottom;
    if (body.bottom >= bandBottom && body.top <= bandTop) {
        return; // fits where the template put it
    }
    // Room 6 for a body 8 high gives 0.75. The upper bound stops a small body from growing; the
    // lower one keeps the scale positive even when headings and rows overlap and the room is
    // negative.
    const float s = std::clamp(room / body.height(), 0.1F, 1.0F);
    // A body from 1 to 5 in a band from -4 to 4 keeps its size: half is 2 and the centre moves
    // from 3 to 2, just enough to fit. The clamp runs only when the body is smaller than the room,
    // so its bounds cannot cross.
    const float half = body.height() * s * 0.5F;
    const float centre = (body.bottom + body.top) * 0.5F;
    // Shrunk, it fills the room; at full size it moves no further than it must.
    const float to = half * 2.0F >= room ? (bandBottom + bandTop) * 0.5F
                                         : std::clamp(centre, bandBottom + half, bandTop - half);
    scaleAndMove(Body, s, centre, to);
}

} // namespace qb
