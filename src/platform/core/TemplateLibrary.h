// Every template of the content folder, checked at start-up, and the objects created from them.
#pragma once

#include "platform/core/Template.h"

#include <cstdint>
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
    // Lists the *.json files of `dir` and parses none yet: a template is parsed and checked when it is
    // first asked for, the others by checkPending(). A start that must show its first screen soon checks
    // the rest after it. `images` and `registry` must outlive the library.
    bool openFolder(const std::string& dir, const std::string& contentDir, const ImageLibrary& images,
                    const ComponentRegistry& registry, std::vector<std::string>& errors);
    // Parses and checks up to `most` of the templates not asked for yet. The problems of those already
    // asked for, which failed then, come first. True when none is left.
    bool checkPending(std::vector<std::string>& errors, std::size_t most = SIZE_MAX);
    [[nodiscard]] std::size_t pendingCount() const { return pending_.size(); }
    // Parses one template from text (tests). Returns null and fills `errors` on failure.
    const Template* loadText(const std::string& name, const std::string& text, const std::string& contentDir,
                             const ImageLibrary& images, const ComponentRegistry& registry,
                             std::vector<std::string>& errors);

    // The system language the texts are read in: a text's entry under that language's code ("en", "ja")
    // stands in for its "value". Set before loading.
    void setLanguage(const std::string& language) { language_ = language; }

    // Null for a name without a template, or one whose file has problems (they are logged).
    [[nodiscard]] const Template* find(const std::string& name) const;
    // The template a field names, parsed only when it is first created (instantiate() reports its
    // problems then); null for a name without a template.
    [[nodiscard]] const Template* reference(const std::string& name) const;
    [[nodiscard]] bool isKnownName(const std::string& name) const { return names_.contains(name); }
    // The templates that load without problems (parsing any not asked for yet).
    [[nodiscard]] std::vector<std::string> names() const;

    // The stored local position of a node, by "Template/node/path". Moving it moves it in every screen
    // created from the template afterwards.
    [[nodiscard]] bool nodePosition(const std::string& ref, Vec3& out) const;
    bool setNodePosition(const std::string& ref, const Vec3& pos);
    // Moves a node's stored y to `y`, as setNodePosition does; a template not parsed yet takes the move when
    // it is (a screen fitted to the device need not read the templates of screens not shown yet). False for
    // an unknown template; an unknown node in one parsed later is logged then.
    bool setNodeY(const std::string& ref, float y);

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
    // Parses and checks the listed template `name` into its entry, which stays without nodes when the
    // file has problems.
    void parsePending(const std::string& name, std::vector<std::string>& errors) const;

    // Every listed template has its entry from the start, so references to it stay valid; its nodes are
    // filled in when it is parsed, on first use, under const lookups.
    mutable std::map<std::string, std::unique_ptr<Template>> templates_;
    mutable std::set<std::string> pending_;                       // listed, not parsed yet
    mutable std::vector<std::string> lateErrors_;                 // problems of templates parsed on first use
    mutable std::vector<std::pair<std::string, float>> pendingY_; // setNodeY() on templates not parsed yet
    std::string contentDir_;
    std::set<std::string> names_;
    std::string language_;
    const ImageLibrary* images_ = nullptr;
    const ComponentRegistry* registry_ = nullptr;
};

} // namespace qb
