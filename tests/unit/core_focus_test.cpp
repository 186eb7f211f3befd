// The keyboard's focus over a hand-built screen: a key taps through the same routing as a touch, so what
// blocks a touch blocks a key; the ring shows on the first key, closes in on its object and goes at the
// next touch; a covered object gets the focus back when the cover goes.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/FocusLabel.h"
#include "platform/core/Log.h"
#include "platform/core/NullAudio.h"
#include "platform/standins/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace qb {
namespace {

// A named button that counts its taps.
class Button final : public Component {
  public:
    std::string name;
    int taps = 0;
    void onTap() override { ++taps; }
    [[nodiscard]] std::string focusLabel(bool japanese) const override { return japanese ? "ぼたん" : name; }
    [[nodiscard]] const char* typeName() const override { return "Button"; }
};

class FocusTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        EngineServices s;
        s.settings = &store;
        s.audio = &audio;
        engine = std::make_unique<Engine>(s, 1);
        engine->setScreenSize(720, 1280);
    }
    void TearDown() override {
        engine.reset();
        Log::setEcho(true);
    }
    Button& button(const std::string& name, float x, float y, SceneObject* parent = nullptr) {
        SceneObject& o = engine->scene().createObject(name, parent);
        o.localPosition = {x, y, 0.0F};
        o.size = {1.0F, 1.0F};
        o.collider = std::make_unique<Collider>();
        auto& b = o.addComponent(std::make_unique<Button>());
        b.name = name;
        engine->scene().activate(o);
        return b;
    }
    // A full-screen tap area with nothing to tap, in front of the buttons.
    SceneObject& blocker() {
        SceneObject& o = engine->scene().createObject("Blocker");
        o.collider = std::make_unique<Collider>();
        o.collider->size = {40.0F, 40.0F};
        o.collider->sortOrder = 10;
        return o;
    }
    void key(Key k) {
        engine->keyDown(k);
        engine->frame(1.0F / 60.0F);
    }
    std::string focused() {
        const SceneObject* f = engine->navigator().focused();
        return f != nullptr ? f->name : "none";
    }
    [[nodiscard]] std::size_t ringRects() const {
        return static_cast<std::size_t>(
            std::count_if(engine->lastDrawList().begin(), engine->lastDrawList().end(),
                          [](const DrawItem& d) { return d.kind == DrawItem::Kind::Rect; }));
    }

    MemorySettingsStore store;
    NullAudio audio;
    std::unique_ptr<Engine> engine;
};

TEST_F(FocusTest, KeysMoveOverTheGridAndTapThroughTheTouchRouting) {
    Button& a = button("A", -1.5F, 1.0F);
    Button& b = button("B", 1.5F, 1.1F); // a little lower: still the first row
    Button& c = button("C", -1.4F, -1.0F);
    engine->frame(1.0F / 60.0F);
    struct Move {
        Key key;
        const char* to;
    };
    // The first key only shows the ring; Right at a row's end goes on to the next row, Tab wraps, the
    // arrows do not.
    const Move moves[] = {{Key::Down, "A"},     {Key::Right, "B"}, {Key::Right, "C"},
                          {Key::Right, "C"},    {Key::Up, "A"},    {Key::Left, "A"},
                          {Key::Previous, "C"}, {Key::Next, "A"},  {Key::Down, "C"}};
    for (const Move& m : moves) {
        key(m.key);
        EXPECT_EQ(focused(), m.to);
    }
    key(Key::Activate);
    EXPECT_EQ(c.taps, 1);
    EXPECT_EQ(a.taps + b.taps, 0);

    // Covered, nothing can be focused or tapped, as nothing can be touched.
    SceneObject& cover = blocker();
    key(Key::Activate);
    EXPECT_EQ(c.taps, 1);
    EXPECT_EQ(focused(), "none");
    // Gone, the focus is back where it was.
    engine->scene().destroy(&cover);
    engine->frame(1.0F / 60.0F);
    engine->frame(1.0F / 60.0F);
    EXPECT_EQ(focused(), "C");
    key(Key::Activate);
    EXPECT_EQ(c.taps, 2);
}

TEST_F(FocusTest, RingShowsOnTheFirstKeyClosesInAndGoesAtATouch) {
    button("A", 0.0F, 0.0F);
    engine->frame(1.0F / 60.0F);
    EXPECT_EQ(ringRects(), 0U) << "no ring before a key";
    // As under a full-screen ad, whose close button the ring must find: the scene's clock and tweens wait.
    engine->scene().hold(true);
    key(Key::Right);
    const auto frameOf = [&](std::size_t i) {
        return engine->lastDrawList()[engine->lastDrawList().size() - 12 + i];
    };
    ASSERT_EQ(ringRects(), 12U) << "three frames of four sides";
    const float wideTop = frameOf(0).rect.y;
    for (int i = 0; i < 30; ++i) {
        engine->frame(1.0F / 60.0F);
    }
    const DrawItem top = frameOf(4); // the bright band's top side
    EXPECT_GT(top.rect.y, wideTop) << "the ring closes in";
    EXPECT_GE(top.rect.h, 6.0F) << "thick, not only a colour";
    EXPECT_GT(top.color.r + top.color.g, 1.5F);
    EXPECT_LT(frameOf(0).color.r + frameOf(0).color.g, 0.5F) << "dark edges around the bright band";
    const PixelRect r = engine->scene().colliderRect(*engine->navigator().focused());
    EXPECT_LT(top.rect.y + top.rect.h, r.y) << "around the object, not over it";
    engine->tapAt(0.0F, 0.0F);
    engine->frame(1.0F / 60.0F);
    EXPECT_EQ(ringRects(), 0U) << "a touch hides the ring";
}

TEST_F(FocusTest, TemplateLabelsFollowTheLanguage) {
    SceneObject& o = engine->scene().createObject("Mode");
    o.size = {1.0F, 1.0F};
    o.collider = std::make_unique<Collider>();
    auto& label = o.addComponent(std::make_unique<FocusLabel>());
    label.ja = "8まい";
    label.en = "8 cards";
    engine->frame(1.0F / 60.0F);
    for (const bool ja : {true, false}) {
        engine->navigator().setJapanese(ja);
        const auto items = engine->navigator().items();
        ASSERT_EQ(items.size(), 1U);
        EXPECT_EQ(items[0].label, ja ? "8まい" : "8 cards");
    }
}

} // namespace
} // namespace qb
