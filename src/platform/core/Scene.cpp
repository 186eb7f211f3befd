// The lifecycle calls in their order, destruction at the end of a frame, hit tests, layout and the draw list.
#include "platform/core/Scene.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qb {

namespace {
// An object goes with any ancestor that is marked for destruction.
bool doomed(const SceneObject& obj) {
    // Scene::destroy marks just the object it is given, not its descendants, so a child learns of
    // its fate by walking up through its parents.
    for (const SceneObject* o = &obj; o != nullptr; o = o->parent()) {
        if (o->destroyRequested()) {
            return true;
        }
    }
    return false;
}
} // namespace

// The root is built before the camera, routines and tweens exist. That works because the
// SceneObject constructor does no more than store the scene's address.
Scene::Scene(Engine& engine) : engine_(&engine), root_(std::make_unique<SceneObject>(*this, "")) {}

// Routines are cancelled while the objects they may refer to still exist. The tree is then freed
// explicitly: left to member order, root_ would go after routines_, tweens_ and camera_, which are
// declared later. No onDisable or onDestroy is sent from here.
Scene::~Scene() {
    tearingDown_ = true;
    routines_.cancelAll();
    root_.reset();
}

void Scene::attach(std::unique_ptr<SceneObject> obj, SceneObject* parent) {
    (parent != nullptr ? parent : root_.get())->addChild(std::move(obj));
}

// The object has no components yet, so this activation leads to no component calls. The returned
// reference stays valid until the object is destroyed, since the parent holds it through a
// unique_ptr.
SceneObject& Scene::createObject(const std::string& name, SceneObject* parent) {
    auto obj = std::make_unique<SceneObject>(*this, name);
    SceneObject& ref = (parent != nullptr ? parent : root_.get())->addChild(std::move(obj));
    activate(ref);
    return ref;
}

// Checks the whole parent chain once. enableSubtree then looks just at each object's own flag on
// the way down, so it must not be entered below an inactive ancestor.
void Scene::activate(SceneObject& obj) {
    if (obj.activeInHierarchy()) {
        enableSubtree(obj);
    }
}

// May be run repeatedly over the same subtree: the awoken and enableCalled flags keep a component
// from getting the same call twice.
void Scene::enableSubtree(SceneObject& obj) {
    if (!obj.activeSelf() || obj.destroyRequested()) {
        return;
    }
    obj.setActivatedOnce();
    // Index loops: a lifecycle call may add components or children.
    for (std::size_t i = 0; i < obj.components().size(); ++i) {
        // An awake or onEnable may have switched this object or an ancestor off, in which case the
        // remaining components wait for the next activation.
        if (!obj.activeInHierarchy()) {
            return;
        }
        Component* c = obj.components()[i].get();
        // A disabled component on an active object still gets awake; only onEnable depends on
        // enabled(). The flag is set before the call so that a nested activation from inside awake
        // does not repeat it.
        if (!c->awoken) {
            c->awoken = true;
            c->awake();
        }
        // Tested again after awake, which may have disabled the component, deactivated the object
        // or already brought about onEnable through componentEnabledChanged.
        if (c->enabled() && !c->enableCalled && obj.activeInHierarchy()) {
            c->enableCalled = true;
            c->onEnable();
        }
    }
    // Works on a copy because an onEnable further down may add children here, and growing the
    // vector would invalidate an iterator over it. The copied pointers hold, as destroyed objects
    // are not freed until flushDestroyed.
    std::vector<SceneObject*> kids;
    for (const auto& ch : obj.children()) {
        kids.push_back(ch.get());
    }
    for (auto* k : kids) {
        if (obj.activeInHierarchy()) {
            enableSubtree(*k);
        }
    }
}

void Scene::disableSubtree(SceneObject& obj) {
    // By index: an onDisable may add components, which this loop then reaches as the list grows.
    for (std::size_t i = 0; i < obj.components().size(); ++i) { // NOLINT(modernize-loop-convert)
        Component* c = obj.components()[i].get();
        // Pairs onDisable with an earlier onEnable: a component that never got the one does not
        // get the other.
        if (c->enableCalled) {
            c->enableCalled = false;
            c->onDisable();
        }
    }
    for (const auto& ch : obj.children()) {
        // A child that is switched off itself had its onDisable calls when it went inactive, so
        // its subtree is passed over.
        if (ch->activeSelf()) {
            disableSubtree(*ch);
        }
    }
}

// Needs the state from before the change, because obj already carries the new flag. Switching an
// object under an inactive parent gives false before and after, so nothing is called.
void Scene::activeChanged(SceneObject& obj, bool wasActiveInHierarchy) {
    const bool now = obj.activeInHierarchy();
    if (!wasActiveInHierarchy && now) {
        enableSubtree(obj);
    } else if (wasActiveInHierarchy && !now) {
        disableSubtree(obj);
    }
}

void Scene::componentEnabledChanged(Component& c) {
    // Nothing is lost by returning here: enableSubtree reads enabled() when the object becomes
    // active.
    if (!c.gameObject().activeInHierarchy()) {
        return;
    }
    if (c.enabled()) {
        if (!c.awoken) {
            c.awoken = true;
            c.awake();
        }
        if (!c.enableCalled) {
            c.enableCalled = true;
            c.onEnable();
        }
    } else if (c.enableCalled) {
        c.enableCalled = false;
        c.onDisable();
    }
}

// Only marks and queues. The object stays in the tree, so pointers to it remain usable for the
// rest of the frame, while taps, drawing and newly collected updates already leave it out. Null,
// the root and a repeated request are ignored.
void Scene::destroy(SceneObject* obj) {
    if (obj == nullptr || obj == root_.get() || obj->destroyRequested()) {
        return;
    }
    obj->markDestroyRequested();
    pendingDestroy_.push_back(obj);
}

// Searches the tree for the address and never dereferences obj, so a pointer to an object already
// freed may be passed. The cost grows with the size of the whole scene.
bool Scene::isAlive(const SceneObject* obj) const {
    if (obj == nullptr) {
        return false;
    }
    std::vector<const SceneObject*> stack{root_.get()};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (o == obj) {
            return true;
        }
        for (const auto& c : o->children()) {
            stack.push_back(c.get());
        }
    }
    return false;
}

// Frees the subtree at once, so it must not run while a loop elsewhere still holds pointers into
// it; flushDestroyed calls it at the end of the frame. The steps run in order: disable, cancel
// routines and tweens, onDestroy, cancel again, free.
void Scene::destroyNow(SceneObject& obj) {
    if (obj.activeInHierarchy()) {
        disableSubtree(obj);
    }
    // Children first, then the object itself.
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> stack{&obj};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (const auto& c : o->children()) {
            stack.push_back(c.get());
        }
    }
    // The walk puts each parent ahead of its descendants, so reversing puts descendants first. For
    // A with children B and C, and D under B, the walk gives A, C, B, D and the calls run D, B, C,
    // A.
    std::reverse(order.begin(), order.end());
    for (SceneObject* o : order) {
        for (const auto& c : o->components()) {
            routines_.cancelOwner(c.get());
            tweens_.dropOwner(c.get());
        }
        tweens_.dropTarget(o);
    }
    for (SceneObject* o : order) {
        for (const auto& c : o->components()) {
            // A component that was never awoken, for example on an object that was never active,
            // gets no onDestroy.
            if (c->awoken) {
                c->onDestroy();
            }
        }
    }
    // onDestroy may have started routines or tweens on the doomed objects; drop those too.
    for (SceneObject* o : order) {
        for (const auto& c : o->components()) {
            routines_.cancelOwner(c.get());
            tweens_.dropOwner(c.get());
        }
        tweens_.dropTarget(o);
    }
    if (SceneObject* p = obj.parent()) {
        // The returned unique_ptr is dropped here, and that frees the object with its whole
        // subtree.
        p->detachChild(&obj);
    }
}

// Loops until the queue is empty, since an onDisable or onDestroy may ask for further objects to
// go; those form the next batch in the same call.
bool Scene::flushDestroyed() {
    const bool any = !pendingDestroy_.empty();
    while (!pendingDestroy_.empty()) {
        std::vector<SceneObject*> batch;
        // Swapping the queue out lets destroy append to pendingDestroy_ while the batch is being
        // walked.
        batch.swap(pendingDestroy_);
        for (SceneObject* o : batch) {
            // Skip objects that went with an ancestor destroyed earlier in this batch.
            if (isAlive(o)) {
                destroyNow(*o);
            }
        }
    }
    return any;
}

SceneObject* Scene::findQuiet(const std::string& name) const {
    if (name.empty()) {
        return nullptr;
    }
    return root_->findDescendant(name);
}

SceneObject* Scene::find(const std::string& name) const {
    SceneObject* o = findQuiet(name);
    if (o == nullptr) {
        Log::error("No object named \"" + name + "\"");
    }
    return o;
}

// A skipped object takes its subtree with it, because children are pushed only after the test.
// They are pushed in reverse so that the stack gives them back in order: for A and B, B goes in
// first and A comes out first.
std::vector<SceneObject*> Scene::activeInTreeOrder(bool withDestroyRequested) const {
    std::vector<SceneObject*> stack{root_.get()};
    std::vector<SceneObject*> order;
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf() || (!withDestroyRequested && o->destroyRequested())) {
            continue;
        }
        order.push_back(o);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    return order;
}

// Unlike hitTest, this also considers objects already asked to go. The collider's order takes
// precedence over the image's, and an object with neither counts as 0.
SceneObject* Scene::findActive(const std::string& name) const {
    SceneObject* best = nullptr;
    int bestSort = 0;
    // Later objects in tree order with the same order count as further in front.
    for (SceneObject* o : activeInTreeOrder(true)) {
        if (o->name != name) {
            continue;
        }
        int s = 0;
        if (o->collider) {
            s = o->collider->sortOrder;
        } else if (o->image) {
            s = o->image->sortOrder;
        }
        if (best == nullptr || s >= bestSort) {
            best = o;
            bestSort = s;
        }
    }
    return best;
}

// Gathers pointers first so that callers can run component code without walking vectors which that
// code may grow. Callers must test state again before each call, as an earlier component may have
// changed it.
void Scene::collectActive(SceneObject& obj, std::vector<Component*>& out) const {
    if (!obj.activeSelf() || obj.destroyRequested()) {
        return;
    }
    for (const auto& c : obj.components()) {
        out.push_back(c.get());
    }
    for (const auto& ch : obj.children()) {
        collectActive(*ch, out);
    }
}

// A component added during this pass is not in the list and gets its start in a later one. One
// that is disabled or inactive now is tried again in the next pass.
void Scene::runStarts() {
    std::vector<Component*> list;
    collectActive(*root_, list);
    for (Component* c : list) {
        if (c->awoken && c->enabled() && !c->started && c->gameObject().activeInHierarchy()) {
            c->started = true;
            c->start();
        }
    }
}

void Scene::runUpdates(float dt) {
    // Frame requests last until the next run of updates, so a component that needs a steady stream
    // of frames must ask again in each update.
    framesRequested_ = false;
    frameDueAt_ = std::numeric_limits<double>::infinity();
    std::vector<Component*> list;
    collectActive(*root_, list);
    for (Component* c : list) {
        // The list left out objects already marked, so doomed catches those that an earlier update
        // in this same loop asked to destroy.
        if (c->started && c->enabled() && c->gameObject().activeInHierarchy() && !doomed(c->gameObject()) &&
            runsNow(c->gameObject())) {
            c->update(dt);
        }
    }
}

// Makes the reference width span the camera's full width. With a half width of 3.2 and a reference
// of 640, one local unit is 6.4 / 640 = 0.01 world units. A reference width of zero or less falls
// back to 640.
float Scene::layerScale(const SceneObject& layer) const {
    const float w = layer.referenceResolution.x > 0.0F ? layer.referenceResolution.x : 640.0F;
    return 2.0F * camera_.halfWidth() / w;
}

bool Scene::underLayer(const SceneObject& obj) const {
    // Starts at the parent, so a layer does not count as being under itself.
    for (const SceneObject* o = obj.parent(); o != nullptr; o = o->parent()) {
        if (o->isLayer) {
            return true;
        }
    }
    return false;
}

Vec2 Scene::localSize(const SceneObject& obj) const {
    // One non-zero dimension is enough to make the explicit size win, so a size of (0, 5) keeps
    // its zero width and does not fall back to the image.
    if (obj.size.x != 0.0F || obj.size.y != 0.0F) {
        return obj.size;
    }
    if (obj.image && obj.image->image != nullptr) {
        // An image 1.5 world units wide counts as 150 local units under a layer. At a layer scale
        // of 0.01 that comes back to 1.5 world units.
        const float k = underLayer(obj) ? 100.0F : 1.0F;
        return {obj.image->image->worldWidth() * k, obj.image->image->worldHeight() * k};
    }
    return {};
}

PixelRect Scene::screenRect(const SceneObject& obj) const {
    const Vec2 ls = localSize(obj);
    const Vec3 ws = obj.worldScale();
    const Vec3 wp = obj.worldPosition();
    // Absolute values keep the size positive when a negative scale mirrors the object.
    const float w = std::fabs(ls.x * ws.x);
    const float h = std::fabs(ls.y * ws.y);
    const Vec2 pivot = obj.image ? obj.image->pivot : Vec2{0.5F, 0.5F};
    const float left = wp.x - pivot.x * w;
    // World y grows upwards and the pivot is measured from the bottom left. With a height of 2 and
    // pivot.y of 0.25, the top lies 1.5 above the position.
    const float top = wp.y + (1.0F - pivot.y) * h;
    const Vec2 tl = camera_.worldToScreen(left, top);
    const float ppu = camera_.pixelsPerUnit();
    return {tl.x, tl.y, w * ppu, h * ppu};
}

// The object must have a collider. The rectangle is centred on the position plus offset and
// ignores the image's pivot. The offset keeps the sign of the scale, so it mirrors with the
// object.
PixelRect Scene::colliderRect(const SceneObject& obj) const {
    const Collider& c = *obj.collider;
    Vec2 ls = (c.size.x != 0.0F || c.size.y != 0.0F) ? c.size : localSize(obj);
    const Vec3 ws = obj.worldScale();
    const Vec3 wp = obj.worldPosition();
    const float w = std::fabs(ls.x * ws.x);
    const float h = std::fabs(ls.y * ws.y);
    const float cx = wp.x + c.offset.x * ws.x;
    const float cy = wp.y + c.offset.y * ws.y;
    const Vec2 tl = camera_.worldToScreen(cx - w * 0.5F, cy + h * 0.5F);
    const float ppu = camera_.pixelsPerUnit();
    return {tl.x, tl.y, w * ppu, h * ppu};
}

SceneObject* Scene::hitTest(float px, float py) const {
    return hitAmong(tapTargets(), px, py);
}

std::vector<Scene::TapTarget> Scene::tapTargets() const {
    std::vector<TapTarget> out;
    for (SceneObject* o : activeInTreeOrder(false)) {
        if (o->collider && o->collider->enabled) {
            out.push_back(TapTarget{o, colliderRect(*o)});
        }
    }
    return out;
}

// The rectangles are those of the moment tapTargets ran, but the sort order is read from the live
// collider, so the list must not outlive its objects. The null test lets a negative order win when
// nothing else is hit.
SceneObject* Scene::hitAmong(const std::vector<TapTarget>& targets, float px, float py) {
    SceneObject* best = nullptr;
    int bestSort = 0;
    for (const TapTarget& t : targets) {
        if (!t.rect.contains(px, py)) {
            continue;
        }
        // Equal orders: the later object in tree order is drawn on top, so it takes the tap.
        if (best == nullptr || t.object->collider->sortOrder >= bestSort) {
            best = t.object;
            bestSort = t.object->collider->sortOrder;
        }
    }
    return best;
}

void Scene::deliverTap(SceneObject& obj) {
    std::vector<Component*> list;
    for (const auto& c : obj.components()) {
        list.push_back(c.get());
    }
    for (Component* c : list) {
        // Checked before each call, so a handler that deactivates the object keeps the tap from
        // the components after it.
        if (c->enabled() && c->started && obj.activeInHierarchy()) {
            c->onTap();
        }
    }
}

// Must run before buildDrawList, which reads the heights set here.
void Scene::layout() {
    std::vector<SceneObject*> stack{root_.get()};
    const float ppu = camera_.pixelsPerUnit();
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeSelf()) {
            continue;
        }
        if (o->text && o->text->autoHeight) {
            const Vec3 ws = o->worldScale();
            const float wrapPx = std::fabs(o->size.x * ws.x) * ppu - 2.0F * o->text->padding * ws.x * ppu;
            // Measured in device pixels. A text that does not wrap passes a width of 0, so a
            // wrapping one is held to at least 1 to stay distinct from it.
            const Vec2 m = engine_->measureText(o->text->text, o->text->fontSize * std::fabs(ws.y) * ppu,
                                                o->text->wrap ? std::max(1.0F, wrapPx) : 0.0F);
            const float denom = std::fabs(ws.y) * ppu;
            if (denom > 0.0F) {
                // Converts back to local units and adds the padding at top and bottom: 40 pixels
                // at 100 pixels per local unit with a padding of 0.1 give 0.4 + 0.2 = 0.6. With a
                // zero scale the old height stays.
                o->size.y = m.y / denom + 2.0F * o->text->padding;
            }
        }
        for (const auto& c : o->children()) {
            stack.push_back(c.get());
        }
    }
}

std::vector<DrawItem> Scene::buildDrawList() const {
    struct Keyed {
        int sort;
        std::size_t seq;
        DrawItem item;
    };
    std::vector<Keyed> keyed;
    std::vector<const SceneObject*> stack{root_.get()};
    std::size_t seq = 0;
    const float ppu = camera_.pixelsPerUnit();
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        // A screen that goes at the end of this frame is not in the picture of this frame.
        if (!o->activeSelf() || o->destroyRequested()) {
            continue;
        }
        if (o->image && o->image->enabled && o->image->color.a > 0.0F &&
            (o->image->image != nullptr || o->image->solid)) {
            const PixelRect r = screenRect(*o);
            if (r.w > 0.0F && r.h > 0.0F) {
                DrawItem d;
                d.kind = o->image->image != nullptr ? DrawItem::Kind::Image : DrawItem::Kind::Rect;
                d.image = o->image->image;
                d.rect = r;
                d.color = o->image->color;
                // seq records the tree order. An object's image takes its number before its text,
                // so at equal sort orders the text is drawn over the image.
                keyed.push_back(Keyed{o->image->sortOrder, seq++, std::move(d)});
            }
        }
        if (o->text && o->text->enabled && !o->text->text.empty() && o->text->color.a > 0.0F) {
            const Vec3 ws = o->worldScale();
            const Vec3 wp = o->worldPosition();
            const float w = std::fabs(o->size.x * ws.x);
            const float h = std::fabs(o->size.y * ws.y);
            // The text box is centred on the position, whatever pivot the object's image has.
            const Vec2 tl = camera_.worldToScreen(wp.x - w * 0.5F, wp.y + h * 0.5F);
            DrawItem d;
            d.kind = DrawItem::Kind::Text;
            d.rect = PixelRect{tl.x + o->text->padding * ws.x * ppu, tl.y + o->text->padding * ws.y * ppu,
                               w * ppu - 2.0F * o->text->padding * ws.x * ppu,
                               h * ppu - 2.0F * o->text->padding * ws.y * ppu};
            d.text = o->text->text;
            d.fontPixels = o->text->fontSize * std::fabs(ws.y) * ppu;
            d.color = o->text->color;
            d.align = o->text->align;
            d.wrap = o->text->wrap;
            keyed.push_back(Keyed{o->text->sortOrder, seq++, std::move(d)});
        }
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    // Sort orders compare across the whole scene, not within a parent, so a child with a lower
    // order is drawn behind its parent. Orders 0, 2, 0 in tree order are drawn first, third,
    // second.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.sort != b.sort ? a.sort < b.sort : a.seq < b.seq;
    });
    std::vector<DrawItem> out;
    out.reserve(keyed.size());
    for (auto& k : keyed) {
        out.push_back(std::move(k.item));
    }
    return out;
}

void Scene::broadcastPause(bool paused) {
    std::vector<Component*> list;
    collectActive(*root_, list);
    for (Component* c : list) {
        if (c->awoken && c->enabled() && runsNow(c->gameObject())) {
            c->onPause(paused);
        }
    }
}

// Wider than the pause call: disabled components and those stopped by a hold hear it too, as long
// as their object is active.
void Scene::broadcastQuit() {
    std::vector<Component*> list;
    collectActive(*root_, list);
    for (Component* c : list) {
        if (c->awoken) {
            c->onQuit();
        }
    }
}

// Counts holds, so two holds need two releases. A release without a hold leaves the count at 0 and
// cannot cancel a later hold.
void Scene::hold(bool on) {
    holds_ = on ? holds_ + 1 : std::max(0, holds_ - 1);
}

bool Scene::runsNow(const SceneObject& obj) const {
    if (holds_ == 0) {
        return true;
    }
    for (const SceneObject* o = &obj; o != nullptr; o = o->parent()) {
        if (o->runsWhileHeld) {
            return true;
        }
    }
    return false;
}

void Scene::requestFrameIn(double seconds) {
    // At engine time 10, requests for 1.0 and 0.4 seconds leave 10.4. A negative delay counts as
    // now.
    frameDueAt_ = std::min(frameDueAt_, engine_->time() + std::max(0.0, seconds));
}

bool Scene::animating() const {
    const bool asked = framesRequested_ || !std::isinf(frameDueAt_);
    // Tweens and routines wait during a hold, so they give no reason to draw frames; only explicit
    // requests do.
    if (held()) {
        return asked;
    }
    return tweens_.active() || routines_.hasPendingWork() || asked;
}

} // namespace qb
