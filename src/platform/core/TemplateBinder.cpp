// How each kind of template field is read, checked and resolved to objects, pictures, slots or texts.
#include "platform/core/TemplateBinder.h"

#include "platform/core/ContentJson.h"
#include "platform/core/ImageLibrary.h"
#include "platform/core/TemplateLibrary.h"

namespace qb {

TemplateBinder::TemplateBinder(const nlohmann::json& fields, const ImageLibrary& images,
                               const TemplateLibrary& templates,
                               const std::map<std::string, SceneObject*>* objects,
                               const std::set<std::string>* nodePaths, std::string where,
                               std::vector<std::string>& errors)
    : fields_(fields), images_(images), templates_(templates), objects_(objects), nodePaths_(nodePaths),
      where_(std::move(where)), errors_(errors) {}

const nlohmann::json* TemplateBinder::take(const char* name) {
    if (!fields_.is_object()) {
        return nullptr;
    }
    auto it = fields_.find(name);
    if (it == fields_.end()) {
        return nullptr;
    }
    used_.insert(name);
    return &*it;
}

void TemplateBinder::fail(const char* name, const std::string& what) {
    errors_.push_back(where_ + ": field \"" + name + "\": " + what);
}

void TemplateBinder::finish() {
    if (!fields_.is_object()) {
        return;
    }
    for (auto it = fields_.begin(); it != fields_.end(); ++it) {
        if (!used_.contains(it.key())) {
            errors_.push_back(where_ + ": unknown field \"" + it.key() + "\"");
        }
    }
}

void TemplateBinder::field(const char* name, int& value) {
    if (const auto* j = take(name)) {
        const auto v = ContentJson::toInt(*j);
        if (!v) {
            fail(name, j->is_number_integer() ? "the integer is out of range" : "expected an integer");
            return;
        }
        value = *v;
    }
}

void TemplateBinder::field(const char* name, float& value) {
    if (const auto* j = take(name)) {
        const auto v = ContentJson::toFloat(*j);
        if (!v) {
            fail(name, j->is_number() ? "the number is out of range" : "expected a number");
            return;
        }
        value = *v;
    }
}

void TemplateBinder::field(const char* name, bool& value) {
    if (const auto* j = take(name)) {
        if (!j->is_boolean()) {
            fail(name, "expected true or false");
            return;
        }
        value = j->get<bool>();
    }
}

void TemplateBinder::field(const char* name, std::string& value) {
    if (const auto* j = take(name)) {
        if (!j->is_string()) {
            fail(name, "expected a text");
            return;
        }
        value = j->get<std::string>();
    }
}

void TemplateBinder::field(const char* name, std::vector<std::string>& value) {
    if (const auto* j = take(name)) {
        if (!j->is_array()) {
            fail(name, "expected a list of texts");
            return;
        }
        value.clear();
        for (const auto& e : *j) {
            if (!e.is_string()) {
                fail(name, "expected a list of texts");
                return;
            }
            value.push_back(e.get<std::string>());
        }
    }
}

SceneObject* TemplateBinder::object(const char* name, const nlohmann::json& ref) {
    if (ref.is_null()) {
        return nullptr;
    }
    if (!ref.is_string()) {
        fail(name, "expected a node path");
        return nullptr;
    }
    std::string path = ref.get<std::string>();
    if (path == ".") {
        path.clear();
    }
    if (nodePaths_ != nullptr && nodePaths_->count(path) == 0) {
        fail(name, "no node \"" + path + "\" in this template");
        return nullptr;
    }
    if (objects_ == nullptr) {
        return nullptr;
    }
    auto it = objects_->find(path);
    return it == objects_->end() ? nullptr : it->second;
}

const Image* TemplateBinder::image(const char* name, const nlohmann::json& ref) {
    if (ref.is_null()) {
        return nullptr;
    }
    if (!ref.is_string()) {
        fail(name, "expected an image name");
        return nullptr;
    }
    const std::string img = ref.get<std::string>();
    if (!images_.has(img)) {
        fail(name, "missing image \"" + img + "\"");
        return nullptr;
    }
    return images_.find(img);
}

ImageSlot* TemplateBinder::slotOf(const char* name, const nlohmann::json& ref) {
    SceneObject* o = object(name, ref);
    ImageSlot* slot = o != nullptr ? o->image.get() : nullptr;
    if (o != nullptr && slot == nullptr) {
        fail(name, "node has no image slot");
    }
    return slot;
}

template <class T, class Each>
void TemplateBinder::listField(const char* name, const char* expected, std::vector<T>& value, Each each) {
    if (const auto* j = take(name)) {
        if (!j->is_array()) {
            fail(name, std::string("expected a list of ") + expected);
            return;
        }
        value.clear();
        for (const auto& e : *j) {
            value.push_back(each(e));
        }
    }
}

void TemplateBinder::field(const char* name, SceneObject*& value) {
    if (const auto* j = take(name)) {
        value = object(name, *j);
    }
}

void TemplateBinder::field(const char* name, std::vector<SceneObject*>& value) {
    listField(name, "node paths", value, [&](const nlohmann::json& e) { return object(name, e); });
}

void TemplateBinder::field(const char* name, const Image*& value) {
    if (const auto* j = take(name)) {
        value = image(name, *j);
    }
}

void TemplateBinder::field(const char* name, std::vector<const Image*>& value) {
    listField(name, "image names", value, [&](const nlohmann::json& e) { return image(name, e); });
}

void TemplateBinder::field(const char* name, const Template*& value) {
    if (const auto* j = take(name)) {
        if (!j->is_string()) {
            fail(name, "expected a template name");
            return;
        }
        const std::string t = j->get<std::string>();
        value = templates_.reference(t);
        if (value == nullptr && !templates_.isKnownName(t)) {
            fail(name, "no template \"" + t + "\"");
        }
    }
}

void TemplateBinder::field(const char* name, ImageSlot*& value) {
    if (const auto* j = take(name)) {
        // A node that is not there leaves the field as it was.
        if (object(name, *j) != nullptr) {
            value = slotOf(name, *j);
        }
    }
}

void TemplateBinder::field(const char* name, std::vector<ImageSlot*>& value) {
    listField(name, "node paths", value, [&](const nlohmann::json& e) { return slotOf(name, e); });
}

void TemplateBinder::field(const char* name, TextElement*& value) {
    if (const auto* j = take(name)) {
        SceneObject* o = object(name, *j);
        if (o != nullptr) {
            value = o->text.get();
            if (value == nullptr) {
                fail(name, "node has no text");
            }
        }
    }
}

bool TemplateBinder::componentRef(const char* name, SceneObject*& obj) {
    const auto* j = take(name);
    if (j == nullptr) {
        return false;
    }
    obj = object(name, *j);
    return true;
}

void TemplateBinder::missingComponent(const char* name) {
    fail(name, "the node has no component of that type");
}

} // namespace qb
