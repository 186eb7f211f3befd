// A node of the scene: its name, activity, place, children, components and built-in elements.
#pragma once

#include "platform/core/AudioPlayer.h"
#include "platform/core/Collider.h"
#include "platform/core/ImageSlot.h"
#include "platform/core/Math.h"
#include "platform/core/TextElement.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qb {

class Component;
class Scene;

// A node of the scene: name, activity, local position and scale, children, components and the optional
// built-in elements (image slot, collider, audio player, text).
class SceneObject {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    SceneObject(SceneObject&&) = delete;
    SceneObject& operator=(SceneObject&&) = delete;

    std::string name;
    Vec3 localPosition;
    Vec3 localScale{1.0F, 1.0F, 1.0F};
    Vec2 size; // rectangle in local units, for text boxes, solid slots and colliders without an image

    std::unique_ptr<ImageSlot> image;
    std::unique_ptr<Collider> collider;
    std::unique_ptr<AudioPlayer> audio;
    std::unique_ptr<TextElement> text;

    // A user-interface layer: its subtree is laid out in reference pixels (see Scene::layerScale).
    bool isLayer = false;
    Vec2 referenceResolution{640.0F, 960.0F};
    // Goes on, with its subtree, while the scene is held (see Scene::hold).
    bool runsWhileHeld = false;

    [[nodiscard]] bool activeSelf() const { return active_; }
    [[nodiscard]] bool activeInHierarchy() const;
    void setActive(bool active);

    [[nodiscard]] SceneObject* parent() const { return parent_; }
    [[nodiscard]] const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject& addChild(std::unique_ptr<SceneObject> child);
    std::unique_ptr<SceneObject> detachChild(SceneObject* child);

    // Finds a descendant by a slash-separated path of names ("Board/Card03").
    [[nodiscard]] SceneObject* findPath(const std::string& path) const;
    [[nodiscard]] SceneObject* findDescendant(const std::string& childName) const;

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component& addComponent(std::unique_ptr<Component> component);
    // The same, handing back the component as its own type.
    template <class T> T& addComponent(std::unique_ptr<T> component) {
        T& added = *component;
        addComponent(std::unique_ptr<Component>(std::move(component)));
        return added;
    }
    template <class T> [[nodiscard]] T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }

    [[nodiscard]] Vec3 worldPosition() const;
    [[nodiscard]] Vec3 worldScale() const;
    void setWorldPosition(const Vec3& p);

    [[nodiscard]] Scene& scene() const { return *scene_; }
    [[nodiscard]] bool destroyRequested() const { return destroyRequested_; }
    void markDestroyRequested() { destroyRequested_ = true; }
    [[nodiscard]] bool activatedOnce() const { return activatedOnce_; }
    void setActivatedOnce() { activatedOnce_ = true; }
    // Set for objects being built from a template: activation waits until every field is bound.
    bool building = false;

  private:
    Scene* scene_;
    SceneObject* parent_ = nullptr;
    bool active_ = true;
    bool destroyRequested_ = false;
    bool activatedOnce_ = false;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace qb
