// A template folder opened without parsing: each template is parsed when first used, the rest when checked,
// and the problems found either way are the ones a full load reports.
#include "TempFolder.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldBinder.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/standins/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace qb {
namespace {

// Names another template, as a screen names the screen that follows it.
class Linked final : public Component {
  public:
    const Template* next = nullptr;
    void fields(FieldBinder& b) override { b.field("next", next); }
    [[nodiscard]] const char* typeName() const override { return "Linked"; }
};

class TemplateDeferTest : public test::TempFolderTest {
  protected:
    TemplateDeferTest() : TempFolderTest("quibbet-templates") {}
    void SetUp() override {
        TempFolderTest::SetUp();
        Log::setEcho(false);
        std::filesystem::create_directories(dir / "templates");
        (void)write("templates/First.json", R"({"nodes":[{"path":"","components":[
                                           {"type":"Linked","fields":{"next":"Second"}}]}]})");
        (void)write("templates/Second.json", R"({"nodes":[{"path":""},{"path":"Menu","pos":[1,2,3]}]})");
        (void)write("templates/Broken.json",
                    R"({"nodes":[{"path":""},{"path":"X","image":{"src":"none"}}]})");
    }
    void TearDown() override {
        Log::setEcho(true);
        TempFolderTest::TearDown();
    }
    std::unique_ptr<Engine> makeEngine() {
        EngineServices s;
        s.settings = &store;
        auto e = std::make_unique<Engine>(s, 1);
        e->components().add<Linked>();
        return e;
    }
    MemorySettingsStore store;
};

TEST_F(TemplateDeferTest, ATemplateIsParsedWhenFirstCreatedAndTheRestWhenChecked) {
    auto engine = makeEngine();
    std::vector<std::string> errors;
    ASSERT_TRUE(engine->openContent(dir.string(), errors));
    EXPECT_TRUE(errors.empty());
    TemplateLibrary& lib = engine->templates();
    EXPECT_EQ(lib.pendingCount(), 3U);

    SceneObject* first = engine->instantiate("First");
    ASSERT_NE(first, nullptr);
    // The field's template is known but not read until a screen is made from it.
    const auto* linked = first->getComponent<Linked>();
    ASSERT_NE(linked, nullptr);
    ASSERT_NE(linked->next, nullptr);
    EXPECT_EQ(lib.pendingCount(), 2U);
    EXPECT_TRUE(linked->next->nodes.empty());

    // A layout fitted to the screen before that is kept for it.
    EXPECT_TRUE(lib.setNodeY("Second/Menu", 7.0F));
    EXPECT_FALSE(lib.setNodeY("Nothing/Menu", 7.0F));
    SceneObject* second = engine->instantiate(linked->next);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(lib.pendingCount(), 1U);
    Vec3 menu;
    ASSERT_TRUE(lib.nodePosition("Second/Menu", menu));
    EXPECT_FLOAT_EQ(menu.x, 1.0F);
    EXPECT_FLOAT_EQ(menu.y, 7.0F);

    EXPECT_FALSE(lib.checkPending(errors, 0));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(lib.checkPending(errors, 1));
    EXPECT_EQ(lib.pendingCount(), 0U);
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find("Broken.json: node \"X\": missing image \"none\""), std::string::npos)
        << errors[0];
    EXPECT_EQ(lib.find("Broken"), nullptr);
}

TEST_F(TemplateDeferTest, ProblemsFoundOnFirstUseAreReportedByTheCheckAsAFullLoadReportsThem) {
    auto full = makeEngine();
    std::vector<std::string> loaded;
    EXPECT_FALSE(full->loadContent(dir.string(), loaded));
    ASSERT_FALSE(loaded.empty());

    auto engine = makeEngine();
    std::vector<std::string> errors;
    ASSERT_TRUE(engine->openContent(dir.string(), errors));
    // Used before the check gets to it: nothing is made, and the problem waits for the check.
    EXPECT_EQ(engine->instantiate("Broken"), nullptr);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(engine->templates().checkPending(errors));
    EXPECT_EQ(errors, loaded);
    // Reported once.
    std::vector<std::string> again;
    EXPECT_TRUE(engine->templates().checkPending(again));
    EXPECT_TRUE(again.empty());
}

TEST_F(TemplateDeferTest, TextLoadedOverAListedTemplateKeepsTheReferencesToIt) {
    auto engine = makeEngine();
    std::vector<std::string> errors;
    ASSERT_TRUE(engine->openContent(dir.string(), errors));
    TemplateLibrary& lib = engine->templates();
    const Template* before = lib.reference("Second");
    ASSERT_NE(before, nullptr);
    const Template* loaded = lib.loadText("Second", R"({"nodes":[{"path":""},{"path":"Other"}]})",
                                          dir.string(), engine->images(), engine->components(), errors);
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(loaded, before);
    ASSERT_EQ(before->nodes.size(), 2U);
    EXPECT_EQ(before->nodes[1].path, "Other");
}

} // namespace
} // namespace qb
