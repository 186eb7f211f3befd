// The interface through which components name their template fields, for the loader to bind and check.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

#include <string>
#include <type_traits>
#include <vector>

namespace qb {

struct Image;
struct ImageSlot;
struct Template;
struct TextElement;

// Components name their template fields through this interface; the template loader binds the values
// (and, at start-up, checks that every field a template names exists and has the right kind).
class FieldBinder {
  public:
    FieldBinder() = default;
    virtual ~FieldBinder() = default;
    FieldBinder(const FieldBinder&) = delete;
    FieldBinder& operator=(const FieldBinder&) = delete;
    FieldBinder(FieldBinder&&) = delete;
    FieldBinder& operator=(FieldBinder&&) = delete;

    virtual void field(const char* name, int& value) = 0;
    virtual void field(const char* name, float& value) = 0;
    virtual void field(const char* name, bool& value) = 0;
    virtual void field(const char* name, std::string& value) = 0;
    virtual void field(const char* name, std::vector<std::string>& value) = 0;
    virtual void field(const char* name, SceneObject*& value) = 0;
    virtual void field(const char* name, std::vector<SceneObject*>& value) = 0;
    virtual void field(const char* name, const Image*& value) = 0;
    virtual void field(const char* name, std::vector<const Image*>& value) = 0;
    virtual void field(const char* name, const Template*& value) = 0;
    virtual void field(const char* name, ImageSlot*& value) = 0;
    virtual void field(const char* name, std::vector<ImageSlot*>& value) = 0;
    virtual void field(const char* name, TextElement*& value) = 0;

    // A reference to the component of type T on a node.
    template <class T>
    requires std::is_base_of_v<Component, T>
    void field(const char* name, T*& value) {
        SceneObject* obj = nullptr;
        if (componentRef(name, obj) && obj != nullptr) {
            value = obj->getComponent<T>();
            if (value == nullptr) {
                missingComponent(name);
            }
        }
    }

  protected:
    // Returns true when the template names the field; `obj` is null while only validating.
    virtual bool componentRef(const char* name, SceneObject*& obj) = 0;
    virtual void missingComponent(const char* name) = 0;
};

} // namespace qb
