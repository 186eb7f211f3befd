// The binder that fills a component's fields from a template entry, or at start-up only checks them.
#pragma once

#include "platform/core/FieldBinder.h"

#include <nlohmann/json.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace qb {

class ImageLibrary;
class TemplateLibrary;

// Binds a component's fields from a template entry. In checking mode (no objects yet) it only verifies
// that every named field exists, has the right kind and refers to things that exist.
class TemplateBinder final : public FieldBinder {
  public:
    TemplateBinder(const nlohmann::json& fields, const ImageLibrary& images, const TemplateLibrary& templates,
                   const std::map<std::string, SceneObject*>* objects, const std::set<std::string>* nodePaths,
                   std::string where, std::vector<std::string>& errors);

    void field(const char* name, int& value) override;
    void field(const char* name, float& value) override;
    void field(const char* name, bool& value) override;
    void field(const char* name, std::string& value) override;
    void field(const char* name, std::vector<std::string>& value) override;
    void field(const char* name, SceneObject*& value) override;
    void field(const char* name, std::vector<SceneObject*>& value) override;
    void field(const char* name, const Image*& value) override;
    void field(const char* name, std::vector<const Image*>& value) override;
    void field(const char* name, const Template*& value) override;
    void field(const char* name, ImageSlot*& value) override;
    void field(const char* name, std::vector<ImageSlot*>& value) override;
    void field(const char* name, TextElement*& value) override;
    using FieldBinder::field;

    // Reports fields the template names that the component does not have.
    void finish();

  protected:
    bool componentRef(const char* name, SceneObject*& obj) override;
    void missingComponent(const char* name) override;

  private:
    const nlohmann::json* take(const char* name);
    void fail(const char* name, const std::string& what);
    SceneObject* object(const char* name, const nlohmann::json& ref);
    const Image* image(const char* name, const nlohmann::json& ref);
    // The image slot or text of the node at `ref`; a node without one is named in the errors.
    ImageSlot* slotOf(const char* name, const nlohmann::json& ref);
    // Fills `value` with one `each(entry)` per entry of the list `name`; `expected` names a list's entries.
    template <class T, class Each>
    void listField(const char* name, const char* expected, std::vector<T>& value, Each each);

    const nlohmann::json& fields_;
    const ImageLibrary& images_;
    const TemplateLibrary& templates_;
    const std::map<std::string, SceneObject*>* objects_;
    const std::set<std::string>* nodePaths_;
    std::string where_;
    std::vector<std::string>& errors_;
    std::set<std::string> used_;
};

} // namespace qb
