/*
 * Loads template text into an engine that knows one test component and one picture. Faulty text
 * must give a first error that names the place and must leave no template behind; good text must
 * give an object with its fields bound. The shipped content is then loaded whole with the game's
 * own components. Types and pictures are registered before each load, because names in the text
 * are looked up against them. The last test needs no engine and covers percent and form encoding.
 */
#include "app/GameSetup.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldBinder.h"
#include "platform/core/HttpClient.h"
#include "platform/core/Log.h"
#include "platform/standins/MemorySettingsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qb {
namespace {

// Has one field of each kind the tests bind: whole number, float, node reference and picture
// reference. The JSON must use the names given in fields().
class Fielded final : public Component {
  public:
    int count = 0;
    float speed = 0.0F;
    SceneObject* other = nullptr;
    const Image* picture = nullptr;
    void fields(FieldBinder& b) override {
        b.field("count", count);
        b.field("speed", speed);
        b.field("other", other);
        b.field("picture", picture);
    }
    [[nodiscard]] const char* typeName() const override { return "Fielded"; }
};

class TemplateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setEcho(false);
        EngineServices s;
        s.settings = &store;
        engine = std::make_unique<Engine>(s, 1);
        engine->components().add<Fielded>();
        // Registered by name and size, so ok@2x resolves while gone@2x is reported missing.
        engine->images().add("ok@2x", 10, 10);
    }
    void TearDown() override { Log::setEcho(true); }
    // The name Bad is where Bad.json in the expected messages comes from. Each call returns its
    // own list, so errors from one case never reach the next.
    std::vector<std::string> load(const std::string& text) {
        std::vector<std::string> errors;
        engine->templates().loadText("Bad", text, "", engine->images(), engine->components(), errors);
        return errors;
    }
    MemorySettingsStore store;
    std::unique_ptr<Engine> engine;
};

TEST_F(TemplateTest, ErrorsNameTheFileTheNodeAndTheEntry) {
    struct Case {
        const char* json;
        std::vector<const char*> mentions;
    };
    // The number cases each pass a limit: 1e999 is too large for a double, 1e300 fits a double but
    // no float, -1e39 lies beyond a float's 3.4e38 or so, and 4294967296 is 2^32, which would wrap
    // to 0 in a 32-bit int. A/B fails because no node A is listed to hold it.
    const Case cases[] = {
        {R"({"nodes":[{"path":""},)", {"Bad.json", "JSON", "line"}},
        {R"({"nodes":[]})", {"Bad.json", "nodes"}},
        {R"({"nodes":[{"path":""},{"path":"Pic","image":{"src":"nope/missing"}}]})",
         {"Bad.json", "\"Pic\"", "missing image", "nope/missing"}},
        {R"({"nodes":[{"path":"","components":[{"type":"Nobody"}]}]})",
         {"Bad.json", "unknown component", "Nobody"}},
        {R"({"nodes":[{"path":"","components":[{"type":"Fielded","fields":{"cuont":1}}]}]})",
         {"Bad.json", "Fielded", "unknown field", "cuont"}},
        {R"({"nodes":[{"path":"","components":[{"type":"Fielded","fields":{"count":"x"}}]}]})",
         {"Bad.json", "\"count\"", "integer"}},
        {R"({"nodes":[{"path":"","components":[{"type":"Fielded","fields":{"other":"Ghost"}}]}]})",
         {"Bad.json", "\"other\"", "Ghost"}},
        {R"({"nodes":[{"path":"","components":[{"type":"Fielded","fields":{"picture":"gone@2x"}}]}]})",
         {"Bad.json", "\"picture\"", "missing image", "gone@2x"}},
        {R"({"nodes":[{"path":""},{"path":"A/B"}]})", {"Bad.json", "\"A/B\"", "parent"}},
        {R"({"nodes":[{"path":"","pos":[1]}]})", {"Bad.json", "\"pos\""}},
        {R"({"nodes":[{"path":"","image":"ok@2x"}]})", {"Bad.json", "image"}},
        {R"({"nodes":[{"path":"","colour":"#fff"}]})", {"Bad.json", "colour"}},
        // Numbers past what the game keeps them in: no number at all, no float, no int.
        {"{\"nodes\": [\n  {\"path\": \"\"},\n  {\"path\": \"Far\", \"pos\": [0, 1e999]}]}",
         {"Bad.json", "nodes[1].pos[1]", "line 3", "1e999"}},
        {R"({"nodes":[{"path":"","scale":[1e300,1]}]})", {"Bad.json", "\"scale\""}},
        {R"({"nodes":[{"path":"","image":{"sort":99999999999}}]})", {"Bad.json", "\"sort\"", "out of range"}},
        {R"({"nodes":[{"path":"","components":[{"type":"Fielded","fields":{"count":4294967296}}]}]})",
         {"Bad.json", "\"count\"", "out of range"}},
        {R"({"nodes":[{"path":"","components":[{"type":"Fielded","fields":{"speed":-1e39}}]}]})",
         {"Bad.json", "\"speed\"", "out of range"}},
    };
    for (const auto& c : cases) {
        const auto errors = load(c.json);
        // Has to stop the test, since front() on an empty list is undefined.
        ASSERT_FALSE(errors.empty()) << c.json;
        for (const char* m : c.mentions) {
            EXPECT_NE(errors.front().find(m), std::string::npos) << errors.front() << "  <- " << c.json;
        }
        EXPECT_EQ(engine->templates().find("Bad"), nullptr);
    }
}

TEST_F(TemplateTest, FieldsBindByNameIncludingNodeAndImageReferences) {
    std::vector<std::string> errors;
    const Template* t = engine->templates().loadText(
        "Good", R"({"nodes":[{"path":"","components":[{"type":"Fielded","fields":{"count":3,"other":"Kid",
                                                          "picture":"ok@2x"}}]},{"path":"Kid"}]})",
        "", engine->images(), engine->components(), errors);
    ASSERT_NE(t, nullptr) << errors.front();
    SceneObject* root = engine->instantiate(t);
    ASSERT_NE(root, nullptr);
    auto* f = root->getComponent<Fielded>();
    EXPECT_EQ(f->count, 3);
    // The name is resolved to the child of this instance. Kid is listed after the component that
    // refers to it, so the order of nodes must not matter.
    EXPECT_EQ(f->other, root->findPath("Kid"));
    EXPECT_EQ(f->picture, engine->images().find("ok@2x"));
}

// Every shipped template parses, names known components and fields, and points at existing pictures.
TEST(ContentTemplates, AllLoad) {
    Log::setEcho(false);
    MemorySettingsStore store;
    EngineServices s;
    s.settings = &store;
    Engine e(s, 1);
    // Must come before the load, or the game's component types would be reported as unknown.
    registerGameComponents(e.components());
    std::vector<std::string> errors;
    EXPECT_TRUE(e.loadContent(std::string(QUIBBET_TEST_SOURCE_DIR) + "/content", errors));
    for (const auto& m : errors) {
        // One failure for each error, so a single run lists them all.
        ADD_FAILURE() << m;
    }
    for (const char* name : {"Main", "GameScene0", "GameScene1", "GameScene2", "ResultScene"}) {
        EXPECT_NE(e.templates().find(name), nullptr) << name;
    }
    Log::setEcho(true);
}

// The encoding works on bytes, not letters: one three-byte letter gives three escapes, and FF,
// which never occurs in valid UTF-8, is escaped like the rest. Hex digits are upper case.
TEST(PercentEncode, KeepsUnreservedAndEscapesEveryOtherByte) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {" ", "%20"},
        {"+&=?/#%", "%2B%26%3D%3F%2F%23%25"},
        {"!*'();:@$,[]", "%21%2A%27%28%29%3B%3A%40%24%2C%5B%5D"},
        {"\xE3\x81\x82", "%E3%81%82"}, // a Japanese letter, UTF-8
        {"\n\x7F\xFF", "%0A%7F%FF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HttpClient::percentEncode(c.in), c.out) << c.in;
    }
    // The & inside a value becomes %26, so it cannot be taken for the one that joins pairs. An
    // empty value keeps its = sign, and a space is %20, not +.
    EXPECT_EQ(HttpClient::formEncode({{"a b", "1&2"}, {"k", ""}, {"x", "\xE3\x81\x82"}}),
              "a%20b=1%262&k=&x=%E3%81%82");
}

} // namespace
} // namespace qb
