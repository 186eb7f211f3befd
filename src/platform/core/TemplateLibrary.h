// Every template of the content folder, loaded and checked at start-up, and the objects created from them.
#pragma once

#include "platform/core/Template.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qb {

class ComponentRegistry;
class ImageLibrary;
class Scene;
class SceneObject;

// Loads every template of a folder at start-up and creates objects from them.
class TemplateLibrary {
  public:
    // Parses and checks every *.json file of `dir`. Every problem is reported as "file: entry: what".
    bool loadFolder(const std::string& dir, const std::string& contentDir, const ImageLibrary& images,
                    const ComponentRegistry& registry, std::vector<std::string>& errors);
    // Parses one template from text (tests). Returns null and fills `errors` on failure.
    const Template* loadText(const std::string& name, const std::string& text, const std::string& contentDir,
                             const ImageLibrary& images, const ComponentRegistry& registry,
                             std::vector<std::string>& errors);

    // The system language the texts are read in: a text's entry under that language's code ("en", "ja")
    // stands in for its "value". Set before loading.
    void setLanguage(const std::string& language) { language_ = language; }

    [[nodiscard]] const Template* find(const std::string& name) const;
    [[nodiscard]] bool isKnownName(const std::string& name) const { return names_.contains(name); }
    [[nodiscard]] std::vector<std::string> names() const;

    // The stored local position of a node, by "Template/node/path". Moving it moves it in every screen
    // created from the template afterwards.
    [[nodiscard]] bool nodePosition(const std::string& ref, Vec3& out) const;
    bool setNodePosition(const std::string& ref, const Vec3& pos);

    // Creates the objects of `t` under `parent` (the scene's top level when null) and activates them.
    SceneObject* instantiate(Scene& scene, const Template& t, SceneObject* parent) const;

  private:
    SceneObject* build(Scene& scene, const Template& t, SceneObject* parent, const std::string& rootName,
                       std::vector<std::pair<const TemplateNode*, SceneObject*>>& audioStarts,
                       int depth) const;
    // One node's object with its parts and components, not yet in the scene; sounds that play on awake
    // are noted in `audioStarts`.
    std::unique_ptr<SceneObject>
    makeObject(Scene& scene, const TemplateNode& n, const std::string& name,
               std::vector<std::pair<const TemplateNode*, SceneObject*>>& audioStarts) const;
    // Hands each component of the template's objects its fields; problems are logged.
    void bindFields(const Template& t, const std::vector<SceneObject*>& created,
                    const std::map<std::string, SceneObject*>& byPath) const;
    [[nodiscard]] TemplateNode* node(const std::string& ref) const;
    std::unique_ptr<Template> parse(const std::string& name, const std::string& file, const std::string& text,
                                    const std::string& contentDir, const ImageLibrary& images,
                                    const ComponentRegistry& registry,
                                    std::vector<std::string>& errors) const;
    void checkFields(const Template& t, const ImageLibrary& images, const ComponentRegistry& registry,
                     std::vector<std::string>& errors) const;

    std::map<std::string, std::unique_ptr<Template>> templates_;
    std::set<std::string> names_;
    std::string language_;
    const ImageLibrary* images_ = nullptr;
    const ComponentRegistry* registry_ = nullptr;
};

} // namespace qb
