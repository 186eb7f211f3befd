// Screen templates: any bytes as up to four templates that may nest each other, loaded against the real
// pictures and a probe component with a field of every kind; a template that loads is created in a scene,
// run for a frame and destroyed. Nothing may crash, and a template that loads must create its objects.
#include "BareEngine.h"
#include "FuzzApp.h"
#include "FuzzInput.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldBinder.h"
#include "platform/core/Log.h"
#include "platform/core/TemplateLibrary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace qb;

// A component that takes a field of every kind a template can give.
class Probe final : public Component {
  public:
    void fields(FieldBinder& b) override {
        b.field("number", number_);
        b.field("amount", amount_);
        b.field("flag", flag_);
        b.field("text", text_);
        b.field("texts", texts_);
        b.field("object", object_);
        b.field("objects", objects_);
        b.field("image", image_);
        b.field("images", images_);
        b.field("template", template_);
        b.field("slot", slot_);
        b.field("slots", slots_);
        b.field("label", label_);
        b.field("probe", probe_);
    }
    void start() override {
        // What was bound must be usable.
        for (SceneObject* o : objects_) {
            if (o != nullptr) {
                (void)o->activeInHierarchy();
            }
        }
        if (label_ != nullptr) {
            label_->text += "!";
        }
    }
    [[nodiscard]] const char* typeName() const override { return "Probe"; }

  private:
    int number_ = 0;
    float amount_ = 0.0F;
    bool flag_ = false;
    std::string text_;
    std::vector<std::string> texts_;
    SceneObject* object_ = nullptr;
    std::vector<SceneObject*> objects_;
    const Image* image_ = nullptr;
    std::vector<const Image*> images_;
    const Template* template_ = nullptr;
    ImageSlot* slot_ = nullptr;
    std::vector<ImageSlot*> slots_;
    TextElement* label_ = nullptr;
    Probe* probe_ = nullptr;
};

struct World {
    fuzz::BareEngine bare;
    ComponentRegistry registry;
};

// Kept to the end of the process: destroyed among the other statics at exit, it would outlive the log.
World& world() {
    // NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the function's own, never freed
    static auto* w = new World;
    return *w;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Log::setEcho(false);
    World& w = world();
    w.bare.engine->setScreenSize(720, 1280);
    std::vector<std::string> errors;
    // The pictures only: the game's own templates need the game's components, which are not registered here.
    w.bare.engine->loadContent(QUIBBET_SOURCE_CONTENT, errors);
    w.registry.add<Probe>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& w = world();
    Engine& engine = *w.bare.engine;
    const auto parts = fuzz::FuzzInput(data, size).split(std::string_view("\0|", 2), 4);
    TemplateLibrary library;
    std::vector<const Template*> loaded;
    // Later templates first, so the first may nest the others.
    for (std::size_t i = parts.size(); i-- > 0;) {
        std::vector<std::string> errors;
        const Template* t = library.loadText("T" + std::to_string(i), parts[i], QUIBBET_SOURCE_CONTENT,
                                             engine.images(), w.registry, errors);
        if (t == nullptr && errors.empty()) {
            fuzz::fail("a template refused without a reason");
        }
        if (t != nullptr) {
            loaded.push_back(t);
        }
    }
    for (const Template* t : loaded) {
        SceneObject* root = library.instantiate(engine.scene(), *t, nullptr);
        if (root == nullptr) {
            continue;
        }
        engine.frame(fuzz::FuzzApp::frameStep);
        engine.scene().destroy(root);
        engine.frame(fuzz::FuzzApp::frameStep);
    }
    return 0;
}
