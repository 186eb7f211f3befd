// Parsing and checking the template files, and building a screen's objects from a template.
#include "platform/core/TemplateLibrary.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/ContentJson.h"
#include "platform/core/Engine.h"
#include "platform/core/FileText.h"
#include "platform/core/ImageLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TemplateBinder.h"

#include <algorithm>
#include <filesystem>

namespace qb {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Small checked readers: the template format is data from disk, so no access may throw.
struct Reader {
    const json& obj;
    std::string where;
    std::vector<std::string>& errors;

    void fail(const std::string& key, const std::string& what) const {
        errors.push_back(where + ": \"" + key + "\": " + what);
    }
    [[nodiscard]] bool has(const char* key) const { return obj.contains(key); }
    bool number(const char* key, float& out) const {
        if (!has(key)) {
            return false;
        }
        const auto v = ContentJson::toFloat(obj[key]);
        if (!v) {
            fail(key, obj[key].is_number() ? "the number is out of range" : "expected a number");
            return false;
        }
        out = *v;
        return true;
    }
    bool integer(const char* key, int& out) const {
        if (!has(key)) {
            return false;
        }
        const auto v = ContentJson::toInt(obj[key]);
        if (!v) {
            fail(key, obj[key].is_number_integer() ? "the integer is out of range" : "expected an integer");
            return false;
        }
        out = *v;
        return true;
    }
    bool boolean(const char* key, bool& out) const {
        if (!has(key)) {
            return false;
        }
        if (!obj[key].is_boolean()) {
            fail(key, "expected true or false");
            return false;
        }
        out = obj[key].get<bool>();
        return true;
    }
    bool text(const char* key, std::string& out) const {
        if (!has(key)) {
            return false;
        }
        if (!obj[key].is_string()) {
            fail(key, "expected a text");
            return false;
        }
        out = obj[key].get<std::string>();
        return true;
    }
    bool vec(const char* key, float* out, std::size_t minN, std::size_t maxN) const {
        if (!has(key)) {
            return false;
        }
        const json& a = obj[key];
        if (!a.is_array() || a.size() < minN || a.size() > maxN ||
            !std::all_of(a.begin(), a.end(),
                         [](const json& e) { return ContentJson::toFloat(e).has_value(); })) {
            fail(key,
                 "expected a list of " + std::to_string(minN) + " to " + std::to_string(maxN) + " numbers");
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            out[i] = ContentJson::toFloat(a[i]).value_or(0.0F);
        }
        return true;
    }
    bool color(const char* key, Color& out) const {
        if (!has(key)) {
            return false;
        }
        const json& c = obj[key];
        if (c.is_string()) {
            const std::string s = c.get<std::string>();
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                auto ch = [&](std::size_t i) {
                    return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0F;
                };
                out = Color{ch(1), ch(3), ch(5), s.size() == 9 ? ch(7) : 1.0F};
                return true;
            }
        }
        fail(key, R"(expected a colour "#rrggbb" or "#rrggbbaa")");
        return false;
    }
    void allowOnly(std::initializer_list<const char*> keys) const {
        if (!obj.is_object()) {
            return;
        }
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; })) {
                errors.push_back(where + ": unknown entry \"" + it.key() + "\"");
            }
        }
    }
};

// A clip may also be a score: music as its notes, which the page's audio renders itself.
std::string resolveSound(const std::string& contentDir, const std::string& clip) {
    for (const char* ext : {"", ".ogg", ".wav", ".score.json"}) {
        const fs::path p = fs::path(contentDir) / (clip + ext);
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) {
            return p.string();
        }
    }
    return {};
}

// A node's activity, position, scale, size and "layer" section; `r` reads the node itself.
void readPlacement(const json& n, const Reader& r, TemplateNode& node, std::vector<std::string>& errors) {
    r.boolean("active", node.active);
    float v[3] = {0, 0, 0};
    if (r.vec("pos", v, 2, 3)) {
        node.position = Vec3{v[0], v[1], v[2]};
    }
    float s[3] = {1, 1, 1};
    if (r.vec("scale", s, 2, 3)) {
        node.scale = Vec3{s[0], s[1], s[2]};
    }
    float sz[2] = {0, 0};
    if (r.vec("size", sz, 2, 2)) {
        node.size = Vec2{sz[0], sz[1]};
    }
    if (n.contains("layer")) {
        Reader lr{n["layer"], r.where + ": layer", errors};
        lr.allowOnly({"reference"});
        float ref[2] = {640, 960};
        lr.vec("reference", ref, 2, 2);
        node.isLayer = true;
        node.referenceResolution = Vec2{ref[0], ref[1]};
    }
}

// A node's "image" section; `where` names the node in the errors.
ImageSlot readImage(const json& im, const std::string& where, const ImageLibrary& images,
                    std::vector<std::string>& errors) {
    Reader ir{im, where + ": image", errors};
    ir.allowOnly({"src", "color", "sort", "pivot", "enabled", "solid"});
    ImageSlot slot;
    std::string src;
    if (im.contains("src") && !im["src"].is_null() && ir.text("src", src)) {
        if (!images.has(src)) {
            errors.push_back(where + ": missing image \"" + src + "\"");
        } else {
            slot.image = images.find(src);
        }
    }
    ir.color("color", slot.color);
    ir.integer("sort", slot.sortOrder);
    float pv[2] = {0.5F, 0.5F};
    if (ir.vec("pivot", pv, 2, 2)) {
        slot.pivot = Vec2{pv[0], pv[1]};
    }
    ir.boolean("enabled", slot.enabled);
    ir.boolean("solid", slot.solid);
    return slot;
}

// A node's "collider" section; its sort order is the image's unless it names its own.
Collider readCollider(const json& co, const std::string& where, int imageSort,
                      std::vector<std::string>& errors) {
    Reader cr{co, where + ": collider", errors};
    cr.allowOnly({"size", "offset", "sort", "enabled"});
    Collider c;
    c.sortOrder = imageSort;
    float cs[2] = {0, 0};
    if (cr.vec("size", cs, 2, 2)) {
        c.size = Vec2{cs[0], cs[1]};
    }
    float off[2] = {0, 0};
    if (cr.vec("offset", off, 2, 2)) {
        c.offset = Vec2{off[0], off[1]};
    }
    cr.integer("sort", c.sortOrder);
    cr.boolean("enabled", c.enabled);
    return c;
}

// A node's "audio" section, its clip found under the content's sounds; `where` names the node.
TemplateAudio readAudio(const json& au, const std::string& where, const std::string& contentDir,
                        std::vector<std::string>& errors) {
    Reader ar{au, where + ": audio", errors};
    ar.allowOnly({"clip", "volume", "loop", "playOnAwake"});
    TemplateAudio a;
    std::string clip;
    if (ar.text("clip", clip)) {
        a.clipPath = resolveSound(contentDir, clip);
        if (a.clipPath.empty()) {
            errors.push_back(where + ": missing sound \"" + clip + "\"");
        }
    }
    ar.number("volume", a.volume);
    ar.boolean("loop", a.loop);
    ar.boolean("playOnAwake", a.playOnAwake);
    return a;
}

// A node's "text" section: the entry for `language` ("ja", "en"), when there is one, stands in for "value".
TextElement readText(const json& tx, const std::string& where, const std::string& language,
                     std::vector<std::string>& errors) {
    Reader tr{tx, where + ": text", errors};
    tr.allowOnly(
        {"value", "ja", "en", "size", "color", "align", "sort", "wrap", "autoHeight", "padding", "enabled"});
    TextElement te;
    tr.text("value", te.text);
    if (language == "ja" || language == "en") {
        tr.text(language.c_str(), te.text);
    }
    tr.number("size", te.fontSize);
    tr.color("color", te.color);
    std::string align;
    if (tr.text("align", align)) {
        if (align == "left") {
            te.align = TextAlign::Left;
        } else if (align == "right") {
            te.align = TextAlign::Right;
        } else if (align != "center") {
            errors.push_back(where + ": text: align must be left, center or right");
        }
    }
    tr.integer("sort", te.sortOrder);
    tr.boolean("wrap", te.wrap);
    tr.boolean("autoHeight", te.autoHeight);
    tr.number("padding", te.padding);
    tr.boolean("enabled", te.enabled);
    return te;
}

// A node's "components" list; each type must be one the registry makes.
void readComponents(const json& list, const std::string& where, const ComponentRegistry& registry,
                    std::vector<TemplateComponent>& out, std::vector<std::string>& errors) {
    if (!list.is_array()) {
        errors.push_back(where + ": \"components\" must be a list");
        return;
    }
    for (const json& c : list) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            errors.push_back(where + ": a component needs a \"type\" text");
            continue;
        }
        TemplateComponent tc;
        tc.type = c["type"].get<std::string>();
        tc.fields = c.contains("fields") ? c["fields"] : json::object();
        if (!tc.fields.is_object()) {
            errors.push_back(where + ": component " + tc.type + ": \"fields\" must be an object");
        }
        if (!registry.has(tc.type)) {
            errors.push_back(where + ": unknown component \"" + tc.type + "\"");
        }
        out.push_back(std::move(tc));
    }
}

} // namespace

std::unique_ptr<Template> TemplateLibrary::parse(const std::string& name, const std::string& file,
                                                 const std::string& text, const std::string& contentDir,
                                                 const ImageLibrary& images,
                                                 const ComponentRegistry& registry,
                                                 std::vector<std::string>& errors) const {
    json doc;
    if (!ContentJson::parse(text, file, doc, errors)) {
        return nullptr;
    }
    if (!doc.is_object() || !doc.contains("nodes") || !doc["nodes"].is_array() || doc["nodes"].empty()) {
        errors.push_back(file + ": expected an object with a non-empty \"nodes\" list");
        return nullptr;
    }
    const std::size_t before = errors.size();
    auto t = std::make_unique<Template>();
    t->name = name;
    t->file = file;
    std::set<std::string> paths;
    for (std::size_t i = 0; i < doc["nodes"].size(); ++i) {
        const json& n = doc["nodes"][i];
        const std::string where0 = file + ": node " + std::to_string(i);
        if (!n.is_object() || !n.contains("path") || !n["path"].is_string()) {
            errors.push_back(where0 + ": expected an object with a \"path\" text");
            continue;
        }
        TemplateNode node;
        node.path = n["path"].get<std::string>();
        const std::string where = file + ": node \"" + node.path + "\"";
        Reader r{n, where, errors};
        r.allowOnly({"path", "active", "pos", "scale", "size", "layer", "image", "collider", "audio", "text",
                     "components", "comment", "template"});
        r.text("template", node.nested);
        // A misspelt section ("image": "pic") would otherwise load as an empty one without a word.
        for (const char* section : {"layer", "image", "collider", "audio", "text"}) {
            if (n.contains(section) && !n[section].is_object()) {
                errors.push_back(where + ": \"" + section + "\": expected an object");
            }
        }
        if (!node.nested.empty() && (n.contains("components") || n.contains("image") || n.contains("text"))) {
            errors.push_back(where + ": a node made from a template takes only position, scale and activity");
        }
        if (i == 0 && !node.path.empty()) {
            errors.push_back(where + ": the first node must be the root (path \"\")");
        }
        if (i > 0 && node.path.empty()) {
            errors.push_back(where + ": only the first node may be the root");
        }
        if (paths.contains(node.path)) {
            errors.push_back(where + ": duplicate path");
        }
        const auto slash = node.path.rfind('/');
        node.name = slash == std::string::npos ? node.path : node.path.substr(slash + 1);
        node.parentPath = slash == std::string::npos ? std::string{} : node.path.substr(0, slash);
        if (i > 0 && !paths.contains(node.parentPath)) {
            errors.push_back(where + ": parent \"" + node.parentPath + "\" must come earlier in the list");
        }
        paths.insert(node.path);
        readPlacement(n, r, node, errors);
        if (n.contains("image")) {
            node.image = readImage(n["image"], where, images, errors);
        }
        if (n.contains("collider")) {
            node.collider =
                readCollider(n["collider"], where, node.image ? node.image->sortOrder : 0, errors);
        }
        if (n.contains("audio")) {
            node.audio = readAudio(n["audio"], where, contentDir, errors);
        }
        if (n.contains("text")) {
            node.text = readText(n["text"], where, language_, errors);
        }
        if (n.contains("components")) {
            readComponents(n["components"], where, registry, node.components, errors);
        }
        t->nodes.push_back(std::move(node));
    }
    if (errors.size() != before) {
        return nullptr;
    }
    return t;
}

void TemplateLibrary::checkFields(const Template& t, const ImageLibrary& images,
                                  const ComponentRegistry& registry, std::vector<std::string>& errors) const {
    std::set<std::string> paths;
    for (const auto& n : t.nodes) {
        paths.insert(n.path);
    }
    for (const auto& n : t.nodes) {
        if (!n.nested.empty() && !isKnownName(n.nested)) {
            errors.push_back(t.file + ": node \"" + n.path + "\": no template \"" + n.nested + "\"");
        }
        for (const auto& c : n.components) {
            auto comp = registry.create(c.type);
            if (!comp) {
                continue;
            }
            TemplateBinder b(c.fields, images, *this, nullptr, &paths,
                             t.file + ": node \"" + n.path + "\": component " + c.type, errors);
            comp->fields(b);
            b.finish();
        }
    }
}

bool TemplateLibrary::loadFolder(const std::string& dir, const std::string& contentDir,
                                 const ImageLibrary& images, const ComponentRegistry& registry,
                                 std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    openFolder(dir, contentDir, images, registry, errors);
    checkPending(errors);
    return errors.size() == before;
}

bool TemplateLibrary::openFolder(const std::string& dir, const std::string& contentDir,
                                 const ImageLibrary& images, const ComponentRegistry& registry,
                                 std::vector<std::string>& errors) {
    images_ = &images;
    registry_ = &registry;
    contentDir_ = contentDir;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.push_back(dir + ": template folder not found");
        return false;
    }
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.path().extension() == ".json") {
            const std::string name = e.path().stem().string();
            names_.insert(name);
            pending_.insert(name);
            auto t = std::make_unique<Template>();
            t->name = name;
            t->file = e.path().string();
            templates_[name] = std::move(t);
        }
    }
    return true;
}

void TemplateLibrary::parsePending(const std::string& name, std::vector<std::string>& errors) const {
    if (pending_.erase(name) == 0) {
        return;
    }
    Template& entry = *templates_.at(name);
    const std::size_t before = errors.size();
    auto t = parse(name, entry.file, FileText::read(entry.file).value_or(""), contentDir_, *images_,
                   *registry_, errors);
    if (t) {
        // Fields may name other templates: those need only be listed, not parsed.
        checkFields(*t, *images_, *registry_, errors);
    }
    if (t && errors.size() == before) {
        entry = std::move(*t);
    }
    const std::string prefix = name + "/";
    std::erase_if(pendingY_, [&](const std::pair<std::string, float>& move) {
        if (move.first != name && !move.first.starts_with(prefix)) {
            return false;
        }
        if (!entry.nodes.empty()) {
            TemplateNode* n = node(move.first);
            if (n == nullptr) {
                Log::error("No template node \"" + move.first + "\"");
            } else {
                n->position.y = move.second;
            }
        }
        return true;
    });
}

bool TemplateLibrary::checkPending(std::vector<std::string>& errors, std::size_t most) {
    errors.insert(errors.end(), lateErrors_.begin(), lateErrors_.end());
    lateErrors_.clear();
    // In name order, as the files are listed.
    for (std::size_t done = 0; done < most && !pending_.empty(); ++done) {
        const std::string name = *pending_.begin(); // a copy: parsing takes it out
        parsePending(name, errors);
    }
    return pending_.empty();
}

const Template* TemplateLibrary::loadText(const std::string& name, const std::string& text,
                                          const std::string& contentDir, const ImageLibrary& images,
                                          const ComponentRegistry& registry,
                                          std::vector<std::string>& errors) {
    images_ = &images;
    registry_ = &registry;
    names_.insert(name);
    auto t = parse(name, name + ".json", text, contentDir, images, registry, errors);
    if (!t) {
        return nullptr;
    }
    const std::size_t before = errors.size();
    checkFields(*t, images, registry, errors);
    if (errors.size() != before) {
        return nullptr;
    }
    pending_.erase(name);
    // Over a listed entry in place: fields that already refer to it stay valid.
    if (auto it = templates_.find(name); it != templates_.end()) {
        *it->second = std::move(*t);
        return it->second.get();
    }
    const Template* raw = t.get();
    templates_[name] = std::move(t);
    return raw;
}

const Template* TemplateLibrary::find(const std::string& name) const {
    const Template* t = reference(name);
    if (t != nullptr && pending_.contains(name)) {
        std::vector<std::string> errors;
        parsePending(name, errors);
        for (const auto& e : errors) {
            Log::error(e);
        }
        lateErrors_.insert(lateErrors_.end(), errors.begin(), errors.end());
    }
    // A template whose file has problems keeps an entry without nodes.
    return t != nullptr && !t->nodes.empty() ? t : nullptr;
}

const Template* TemplateLibrary::reference(const std::string& name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

std::vector<std::string> TemplateLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& n : names_) {
        if (find(n) != nullptr) {
            out.push_back(n);
        }
    }
    return out;
}

TemplateNode* TemplateLibrary::node(const std::string& ref) const {
    const auto slash = ref.find('/');
    const std::string tname = ref.substr(0, slash);
    const std::string path = slash == std::string::npos ? std::string{} : ref.substr(slash + 1);
    if (find(tname) == nullptr) {
        return nullptr;
    }
    for (auto& n : templates_.at(tname)->nodes) {
        if (n.path == path) {
            return &n;
        }
    }
    return nullptr;
}

bool TemplateLibrary::nodePosition(const std::string& ref, Vec3& out) const {
    const TemplateNode* n = node(ref);
    if (n == nullptr) {
        Log::error("No template node \"" + ref + "\"");
        return false;
    }
    out = n->position;
    return true;
}

bool TemplateLibrary::setNodePosition(const std::string& ref, const Vec3& pos) {
    TemplateNode* n = node(ref);
    if (n == nullptr) {
        Log::error("No template node \"" + ref + "\"");
        return false;
    }
    n->position = pos;
    return true;
}

bool TemplateLibrary::setNodeY(const std::string& ref, float y) {
    const std::string tname = ref.substr(0, ref.find('/'));
    if (pending_.contains(tname)) {
        pendingY_.emplace_back(ref, y);
        return true;
    }
    Vec3 p;
    if (!nodePosition(ref, p)) {
        return false;
    }
    p.y = y;
    return setNodePosition(ref, p);
}

SceneObject* TemplateLibrary::instantiate(Scene& scene, const Template& t, SceneObject* parent) const {
    // A template a field refers to is parsed when it is first created.
    if (pending_.contains(t.name) && reference(t.name) == &t) {
        (void)find(t.name);
    }
    if (t.nodes.empty()) {
        Log::error(t.file + ": the template has problems and cannot be created");
        return nullptr;
    }
    std::vector<std::pair<const TemplateNode*, SceneObject*>> audioStarts;
    SceneObject* root = build(scene, t, parent, t.name + "(Clone)", audioStarts, 0);
    if (root == nullptr) {
        return nullptr;
    }
    for (auto& [n, o] : audioStarts) {
        if (o->activeInHierarchy()) {
            o->audio->play();
        }
    }
    scene.activate(*root);
    return root;
}

SceneObject* TemplateLibrary::build(Scene& scene, const Template& t, SceneObject* parent,
                                    const std::string& rootName,
                                    std::vector<std::pair<const TemplateNode*, SceneObject*>>& audioStarts,
                                    int depth) const {
    if (depth > 8) {
        Log::error(t.file + ": templates nested too deeply");
        return nullptr;
    }
    std::map<std::string, SceneObject*> byPath;
    std::vector<SceneObject*> created;
    SceneObject* root = nullptr;
    for (const auto& n : t.nodes) {
        SceneObject* nodeParent = n.path.empty() ? parent : byPath[n.parentPath];
        if (!n.nested.empty()) {
            const Template* inner = find(n.nested);
            SceneObject* sub =
                inner != nullptr ? build(scene, *inner, nodeParent, n.name, audioStarts, depth + 1) : nullptr;
            if (sub == nullptr) {
                Log::error(t.file + ": node \"" + n.path + "\": no template \"" + n.nested + "\"");
                sub = &scene.createObject(n.name, nodeParent);
            }
            sub->building = true;
            sub->setActive(n.active);
            sub->localPosition = n.position;
            sub->localScale = n.scale;
            byPath[n.path] = sub;
            created.push_back(sub);
            if (n.path.empty()) {
                root = sub;
            }
            continue;
        }
        auto obj = makeObject(scene, n, n.path.empty() ? rootName : n.name, audioStarts);
        SceneObject* raw = obj.get();
        if (n.path.empty()) {
            root = raw;
            scene.attach(std::move(obj), parent);
        } else {
            nodeParent->addChild(std::move(obj));
        }
        byPath[n.path] = raw;
        created.push_back(raw);
    }
    bindFields(t, created, byPath);
    if (depth == 0) {
        std::vector<SceneObject*> stack{root};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            o->building = false;
            for (const auto& c : o->children()) {
                stack.push_back(c.get());
            }
        }
    }
    return root;
}

std::unique_ptr<SceneObject>
TemplateLibrary::makeObject(Scene& scene, const TemplateNode& n, const std::string& name,
                            std::vector<std::pair<const TemplateNode*, SceneObject*>>& audioStarts) const {
    auto obj = std::make_unique<SceneObject>(scene, name);
    obj->building = true;
    obj->setActive(n.active);
    obj->localPosition = n.position;
    obj->localScale = n.scale;
    obj->size = n.size;
    obj->isLayer = n.isLayer;
    obj->referenceResolution = n.referenceResolution;
    if (n.image) {
        obj->image = std::make_unique<ImageSlot>(*n.image);
    }
    if (n.collider) {
        obj->collider = std::make_unique<Collider>(*n.collider);
    }
    if (n.text) {
        obj->text = std::make_unique<TextElement>(*n.text);
    }
    if (n.audio) {
        obj->audio = std::make_unique<AudioPlayer>(scene.engine().audioPtr(), n.audio->clipPath);
        obj->audio->setVolume(n.audio->volume);
        obj->audio->setLoop(n.audio->loop);
        if (n.audio->playOnAwake) {
            audioStarts.emplace_back(&n, obj.get());
        }
    }
    for (const auto& c : n.components) {
        if (auto comp = registry_->create(c.type)) {
            obj->addComponent(std::move(comp));
        }
    }
    return obj;
}

void TemplateLibrary::bindFields(const Template& t, const std::vector<SceneObject*>& created,
                                 const std::map<std::string, SceneObject*>& byPath) const {
    std::vector<std::string> errors;
    for (std::size_t i = 0; i < t.nodes.size(); ++i) {
        const auto& n = t.nodes[i];
        if (!n.nested.empty()) {
            continue;
        }
        std::size_t ci = 0;
        for (const auto& c : n.components) {
            if (ci >= created[i]->components().size()) {
                break;
            }
            Component* comp = created[i]->components()[ci++].get();
            TemplateBinder b(c.fields, *images_, *this, &byPath, nullptr,
                             t.file + ": node \"" + n.path + "\"", errors);
            comp->fields(b);
        }
    }
    for (const auto& e : errors) {
        Log::error(e);
    }
}

} // namespace qb
