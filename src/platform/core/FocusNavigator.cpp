// Which objects the focus can reach and in what order, how keys move it, and the ring drawn around it.
#include "platform/core/FocusNavigator.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb {

namespace {

Vec2 centre(const PixelRect& r) {
    return {r.x + r.w * 0.5F, r.y + r.h * 0.5F};
}

// The active objects with a collider, front-most last among equals, as the tap routing walks them.
void collect(SceneObject& obj, std::vector<SceneObject*>& out) {
    if (!obj.activeSelf() || obj.destroyRequested()) {
        return;
    }
    if (obj.collider) {
        out.push_back(&obj);
    }
    for (const auto& child : obj.children()) {
        collect(*child, out);
    }
}

void addRect(std::vector<DrawItem>& out, float x, float y, float w, float h, Color c) {
    DrawItem d;
    d.kind = DrawItem::Kind::Rect;
    d.rect = PixelRect{x, y, w, h};
    d.color = c;
    out.push_back(d);
}

// A frame of thickness `t` just outside `r`.
void addFrame(std::vector<DrawItem>& out, const PixelRect& r, float t, Color c) {
    addRect(out, r.x - t, r.y - t, r.w + 2.0F * t, t, c);
    addRect(out, r.x - t, r.y + r.h, r.w + 2.0F * t, t, c);
    addRect(out, r.x - t, r.y, t, r.h, c);
    addRect(out, r.x + r.w, r.y, t, r.h, c);
}

PixelRect inflate(const PixelRect& r, float by) {
    return {r.x - by, r.y - by, r.w + 2.0F * by, r.h + 2.0F * by};
}

} // namespace

FocusNavigator::FocusNavigator(Scene& scene) : scene_(&scene) {}

std::string FocusNavigator::labelOf(const SceneObject& obj) const {
    for (const auto& c : obj.components()) {
        std::string label = c->focusLabel(japanese_);
        if (!label.empty()) {
            return label;
        }
    }
    return {};
}

bool FocusNavigator::wantsFirst(const SceneObject& obj) const {
    return std::any_of(obj.components().begin(), obj.components().end(),
                       [](const auto& c) { return c->focusFirst(); });
}

std::vector<FocusItem> FocusNavigator::items() const {
    std::vector<SceneObject*> all;
    collect(scene_->root(), all);
    const auto& cam = scene_->camera();
    const auto sw = static_cast<float>(cam.screenWidth);
    const auto sh = static_cast<float>(cam.screenHeight);
    const std::vector<Scene::TapTarget> targets = scene_->tapTargets();
    std::vector<FocusItem> found;
    for (SceneObject* o : all) {
        std::string label = labelOf(*o);
        if (label.empty() || !o->activeInHierarchy()) {
            continue;
        }
        const PixelRect r = scene_->colliderRect(*o);
        const Vec2 c = centre(r);
        if (r.h <= 0.0F || c.x < 0.0F || c.y < 0.0F || c.x >= sw || c.y >= sh) {
            continue;
        }
        // In front, as a touch at its middle finds it; one whose collider is off (a card turned up) is
        // still shown unless something in front of it would take that touch.
        const SceneObject* hit = Scene::hitAmong(targets, c.x, c.y);
        const bool enabled = o->collider->enabled;
        const bool inFront =
            enabled ? hit == o : hit == nullptr || hit->collider->sortOrder < o->collider->sortOrder;
        if (!inFront) {
            continue;
        }
        found.push_back(FocusItem{o, std::move(label), r, enabled, 0});
    }
    // Rows: centres within half a height of the row's first; top to bottom, then left to right.
    std::stable_sort(found.begin(), found.end(), [](const FocusItem& a, const FocusItem& b) {
        return centre(a.rect).y < centre(b.rect).y;
    });
    int row = -1;
    float rowY = 0.0F;
    float rowH = 0.0F;
    for (auto& item : found) {
        const float y = centre(item.rect).y;
        if (row < 0 || y - rowY > 0.5F * std::min(rowH, item.rect.h)) {
            ++row;
            rowY = y;
            rowH = item.rect.h;
        }
        item.row = row;
    }
    std::stable_sort(found.begin(), found.end(), [](const FocusItem& a, const FocusItem& b) {
        return a.row != b.row ? a.row < b.row : centre(a.rect).x < centre(b.rect).x;
    });
    return found;
}

bool FocusNavigator::alive(const Remembered& r) const {
    if (r.object == nullptr || !scene_->isAlive(r.object) || r.object->name != r.name) {
        return false;
    }
    // A screen that goes at the end of this frame is gone already.
    for (const SceneObject* o = r.object; o != nullptr; o = o->parent()) {
        if (o->destroyRequested()) {
            return false;
        }
    }
    return true;
}

void FocusNavigator::focus(SceneObject* obj, bool byUser) {
    const bool changed = obj != focused_;
    focused_ = obj;
    focusedName_ = obj != nullptr ? obj->name : std::string();
    automatic_ = !byUser;
    if (changed && ringShown_) {
        animateRing();
    }
}

void FocusNavigator::refresh() {
    const std::vector<FocusItem> list = items();
    const auto shown = [&](const SceneObject* o, bool tappableOnly) {
        return std::any_of(list.begin(), list.end(), [&](const FocusItem& i) {
            return i.object == o && (i.tappable || !tappableOnly);
        });
    };
    if (focused_ != nullptr && !shown(focused_, false)) {
        const Remembered was{focused_, focusedName_};
        if (alive(was) && focused_->activeInHierarchy()) {
            // Covered by something in front: it gets the focus back when that goes.
            covered_.push_back(was);
        }
        focused_ = nullptr;
    }
    if (focused_ == nullptr) {
        while (!covered_.empty() && !alive(covered_.back())) {
            covered_.pop_back();
        }
        if (!covered_.empty() && shown(covered_.back().object, true)) {
            focus(covered_.back().object, true);
            covered_.pop_back();
            return;
        }
    }
    if (focused_ != nullptr && (!automatic_ || wantsFirst(*focused_))) {
        return;
    }
    SceneObject* first = nullptr;
    for (const auto& i : list) {
        if (i.tappable && wantsFirst(*i.object)) {
            first = i.object;
            break;
        }
    }
    if (first == nullptr && focused_ == nullptr) {
        const auto it = std::find_if(list.begin(), list.end(), [](const FocusItem& i) { return i.tappable; });
        first = it != list.end() ? it->object : nullptr;
    }
    if (first != nullptr) {
        focus(first, false);
    }
}

void FocusNavigator::press(Key key) {
    tracking_ = true;
    refresh();
    const std::vector<FocusItem> list = items();
    if (!ringShown_) {
        // The first key shows where the focus is; it moves from the next one on.
        ringShown_ = true;
        animateRing();
        if (key != Key::Activate) {
            return;
        }
    }
    if (key == Key::Activate) {
        tap(list);
    } else if (key != Key::Back) {
        move(key, list);
    }
}

void FocusNavigator::move(Key key, const std::vector<FocusItem>& list) {
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const FocusItem& i) { return i.object == focused_; });
    if (at == list.end()) {
        const auto it = std::find_if(list.begin(), list.end(), [](const FocusItem& i) { return i.tappable; });
        if (it != list.end()) {
            focus(it->object, true);
        }
        return;
    }
    const auto n = static_cast<long>(list.size());
    const long here = at - list.begin();
    SceneObject* to = nullptr;
    if (key == Key::Right || key == Key::Left || key == Key::Next || key == Key::Previous) {
        const long step = key == Key::Right || key == Key::Next ? 1 : -1;
        const bool wrap = key == Key::Next || key == Key::Previous;
        for (long k = 1; k < n && to == nullptr; ++k) {
            const long j = here + step * k;
            if (!wrap && (j < 0 || j >= n)) {
                break;
            }
            const auto& item = list[static_cast<std::size_t>((j % n + n) % n)];
            to = item.tappable ? item.object : nullptr;
        }
    } else {
        // The nearest row above or below that has something to tap, and in it the object nearest across.
        const int dir = key == Key::Down ? 1 : -1;
        const float x = centre(at->rect).x;
        for (int row = at->row + dir; to == nullptr && row >= 0 && row <= list.back().row; row += dir) {
            float best = std::numeric_limits<float>::infinity();
            for (const auto& item : list) {
                const float d = std::fabs(centre(item.rect).x - x);
                // Within a pixel counts as a tie, which the one further left takes.
                if (item.row == row && item.tappable && d < best - 1.0F) {
                    best = d;
                    to = item.object;
                }
            }
        }
    }
    if (to != nullptr) {
        focus(to, true);
    }
}

void FocusNavigator::tap(const std::vector<FocusItem>& list) {
    const auto at =
        std::find_if(list.begin(), list.end(), [&](const FocusItem& i) { return i.object == focused_; });
    if (at == list.end() || !at->tappable) {
        return;
    }
    // A press and a release at its middle: whatever a touch there would reach, and only if that is it.
    const Vec2 c = centre(at->rect);
    if (SceneObject* hit = scene_->hitTest(c.x, c.y); hit == focused_) {
        automatic_ = false;
        scene_->deliverTap(*hit);
    }
}

void FocusNavigator::pointerUsed() {
    ringShown_ = false;
}

void FocusNavigator::animateRing() {
    ringGrow_ = 0.0F;
}

void FocusNavigator::advance(float dt) {
    if (!ringShown() || ringGrow_ >= 1.0F) {
        return;
    }
    // Stepped by every frame, not by the scene's tweens, which stand still under a full-screen ad: the
    // ring must close in on that ad's close button too.
    ringGrow_ = std::min(1.0F, ringGrow_ + dt / ringSeconds);
    scene_->requestFrames();
}

void FocusNavigator::appendRing(std::vector<DrawItem>& out) const {
    if (!ringShown() || !scene_->isAlive(focused_)) {
        return;
    }
    const auto& cam = scene_->camera();
    // Thick enough to see across a room on a phone-sized window: a dark edge on both sides of a bright
    // band, so it shows on light and dark pictures alike.
    const float band =
        std::max(5.0F, 0.015F * static_cast<float>(std::min(cam.screenWidth, cam.screenHeight)));
    const float edge = std::max(2.0F, band * 0.4F);
    // It comes in from further out and closes on the object.
    const float gap = edge + band * 2.5F * (1.0F - ringGrow_);
    PixelRect inner = inflate(scene_->colliderRect(*focused_), gap);
    // Whole on the screen, even around a button in its corner: there it sits closer.
    const float around = 2.0F * edge + band;
    const float right = std::min(inner.x + inner.w, static_cast<float>(cam.screenWidth) - around);
    const float bottom = std::min(inner.y + inner.h, static_cast<float>(cam.screenHeight) - around);
    inner.x = std::max(inner.x, around);
    inner.y = std::max(inner.y, around);
    inner.w = std::max(0.0F, right - inner.x);
    inner.h = std::max(0.0F, bottom - inner.y);
    const Color dark{0.08F, 0.04F, 0.16F, 1.0F};
    const Color bright{1.0F, 0.84F, 0.0F, 1.0F};
    addFrame(out, inner, edge, dark);
    addFrame(out, inflate(inner, edge), band, bright);
    addFrame(out, inflate(inner, edge + band), edge, dark);
}

} // namespace qb
