// A scene object's activity, children and components, look-ups by path, and its world position and scale.
#include "platform/core/SceneObject.h"

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace qb {

// Keeps a plain pointer to the scene, which must outlive the object; Scene's destructor frees the
// tree while its other members still exist.
SceneObject::SceneObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->active_) {
            return false;
        }
    }
    return true;
}

void SceneObject::setActive(bool active) {
    if (active == active_) {
        return;
    }
    // Has to be read before the flag changes, since activeChanged compares the state before and
    // after.
    const bool was = activeInHierarchy();
    active_ = active;
    // While building, or without a parent, just the flag changes; Scene::activate makes the
    // lifecycle calls later.
    if (!building && parent_ != nullptr) {
        scene_->activeChanged(*this, was);
    }
}

// The returned reference survives later additions, because the vector moves the owning pointers
// and not the objects.
SceneObject& SceneObject::addChild(std::unique_ptr<SceneObject> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

std::unique_ptr<SceneObject> SceneObject::detachChild(SceneObject* child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) {
        return nullptr;
    }
    // Ownership is taken out before the erase, which would otherwise free the child. A caller that
    // drops the result frees the whole subtree.
    auto owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

// Follows one child name per step, taking the first match: "a/b" finds child a, then its child b.
// A missing step gives null.
SceneObject* SceneObject::findPath(const std::string& path) const {
    const SceneObject* cur = this;
    std::size_t start = 0;
    while (cur != nullptr && start <= path.size()) {
        const auto slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const SceneObject* next = nullptr;
        for (const auto& c : cur->children_) {
            if (c->name == part) {
                next = c.get();
                break;
            }
        }
        cur = next;
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return const_cast<SceneObject*>(cur); // NOLINT(cppcoreguidelines-pro-type-const-cast)
}

// Searches a child's whole subtree before its next sibling, so a deep match under the first child
// wins over a later direct child. The object itself is not considered.
SceneObject* SceneObject::findDescendant(const std::string& childName) const {
    for (const auto& c : children_) {
        if (c->name == childName) {
            return c.get();
        }
        if (auto* d = c->findDescendant(childName)) {
            return d;
        }
    }
    return nullptr;
}

Component& SceneObject::addComponent(std::unique_ptr<Component> component) {
    component->attach(this);
    components_.push_back(std::move(component));
    return *components_.back();
}

Vec3 SceneObject::worldPosition() const {
    // A layer sits at the world origin whatever its own position or parents, and its scale
    // likewise comes from the camera alone.
    if (isLayer) {
        return {};
    }
    if (parent_ == nullptr) {
        return localPosition;
    }
    const Vec3 pp = parent_->worldPosition();
    const Vec3 ps = parent_->worldScale();
    // A parent at x 2 with scale 0.5 puts a local x of 4 at world 4. Depth is added without
    // scaling.
    return {pp.x + ps.x * localPosition.x, pp.y + ps.y * localPosition.y, pp.z + localPosition.z};
}

Vec3 SceneObject::worldScale() const {
    if (isLayer) {
        const float s = scene_->layerScale(*this);
        return {s, s, 1.0F};
    }
    if (parent_ == nullptr) {
        return localScale;
    }
    const Vec3 ps = parent_->worldScale();
    return {ps.x * localScale.x, ps.y * localScale.y, ps.z * localScale.z};
}

void SceneObject::setWorldPosition(const Vec3& p) {
    if (parent_ == nullptr) {
        localPosition = p;
        return;
    }
    const Vec3 pp = parent_->worldPosition();
    const Vec3 ps = parent_->worldScale();
    // The inverse of worldPosition: world 4 under that parent gives (4 - 2) / 0.5 = 4. A zero
    // parent scale has no inverse, so the coordinate becomes 0.
    localPosition.x = ps.x != 0.0F ? (p.x - pp.x) / ps.x : 0.0F;
    localPosition.y = ps.y != 0.0F ? (p.y - pp.y) / ps.y : 0.0F;
    localPosition.z = p.z - pp.z;
}

} // namespace qb
