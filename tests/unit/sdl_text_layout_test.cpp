// Laying out texts with the desktop font: the work grows with the text's length (a server's news may be
// very long), lines keep within the wrap width and lose no character, and a text taller than its box is cut
// to the box with an ellipsis; the news alert keeps a long text inside its panel, above its buttons.
#include "FakeHttpClient.h"
#include "GameFixture.h"

#include "app/GameSetup.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlTextLayout.h"
#include "publisher/Mibrac.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qb::test {
namespace {

const std::string contentDir = std::string(QUIBBET_TEST_SOURCE_DIR) + "/content";
const std::string ellipsis = "\xE2\x80\xA6";

// Colour bits of the pixel at (x, y).
std::uint32_t rgbAt(const Picture& picture, int x, int y) {
    const auto at =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + static_cast<std::size_t>(x);
    return picture.pixels[at] & 0x00FFFFFFU;
}

std::string repeated(const std::string& unit, std::size_t bytes) {
    std::string s;
    while (s.size() < bytes) {
        s += unit;
    }
    return s;
}

std::string withoutSpaces(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; }), s.end());
    return s;
}

std::size_t codepoints(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

class TextLayoutTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }
    void SetUp() override { ASSERT_FALSE(font.empty()) << "no font in " << contentDir; }

    // Measuring done for one layout with a layout of its own, so nothing is remembered from before.
    static std::size_t measuring(const std::string& text, int wrap) {
        SdlTextLayout layout(font);
        layout.layout(text, 24, wrap);
        return layout.measuredCodepoints();
    }

    static inline const std::string font = SdlTextLayout::findFont(contentDir);
};

TEST_F(TextLayoutTest, WorkGrowsWithTheLengthOfTheText) {
    struct Case {
        const char* what;
        std::string unit;
    };
    const Case cases[] = {
        {"one word with no break in it", "a"}, {"words", "words and more "},
        {"Japanese", "あたらしい おしらせ、"}, {"brackets and digits", "「12345」"},
        {"a line per paragraph", "line\n"},
    };
    for (const Case& c : cases) {
        const std::size_t small = measuring(repeated(c.unit, 10000), 480);
        const std::size_t large = measuring(repeated(c.unit, 100000), 480);
        // Ten times the text, about ten times the work; a few measurements per character.
        EXPECT_LE(large, small * 12) << c.what << ": " << small << " then " << large;
        EXPECT_LE(large, 100000U * 6) << c.what;
    }
}

TEST_F(TextLayoutTest, LinesKeepWithinTheWidthAndLoseNothing) {
    const std::string texts[] = {
        repeated("a", 3000),
        repeated("The quick brown fox jumps over the lazy dog.  ", 2000),
        repeated("きょうは いい てんき です。「おしらせ」を みてね！", 2000),
        "supercalifragilisticexpialidocious_and_a_very_long_identifier_without_any_space_in_it ok",
        "broken \xff\xfe bytes \xe3\x81 and \xc3 ends",
        "an overlong \xc0\xa0 space, a stray \x80 byte, a surrogate \xed\xa0\x80 and \xf4\x90\x80\x80",
        "   leading and trailing   ",
    };
    SdlTextLayout layout(font);
    for (const std::string& text : texts) {
        for (const int wrap : {1, 37, 120, 480}) {
            const SdlTextLayout::Lines lines = layout.layout(text, 24, wrap);
            std::string joined;
            for (std::size_t i = 0; i < lines.text.size(); ++i) {
                const std::string& line = lines.text[i];
                joined += line;
                // A width as drawn: measured again as a line of its own.
                const SdlTextLayout::Lines alone = layout.layout(line, 24, 0);
                const int drawn = alone.widths.empty() ? 0 : alone.widths[0];
                EXPECT_EQ(lines.widths[i], drawn) << "line " << i << " at " << wrap;
                if (codepoints(line) > 1) {
                    EXPECT_LE(lines.widths[i], wrap) << "\"" << line << "\" at " << wrap;
                }
            }
            EXPECT_EQ(withoutSpaces(joined), withoutSpaces(text)) << "at " << wrap;
            EXPECT_FALSE(lines.cut);
        }
    }
}

TEST_F(TextLayoutTest, TextBeyondItsLinesEndsInAnEllipsis) {
    SdlTextLayout layout(font);
    const std::string text = repeated("words that go on and on ", 5000);
    const SdlTextLayout::Lines whole = layout.layout(text, 24, 200);
    const SdlTextLayout::Lines cut = layout.layout(text, 24, 200, 3);
    ASSERT_EQ(cut.text.size(), 3U);
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(cut.text[0], whole.text[0]);
    EXPECT_EQ(cut.text[1], whole.text[1]);
    EXPECT_EQ(cut.text[2].substr(cut.text[2].size() - ellipsis.size()), ellipsis);
    EXPECT_LE(cut.widths[2], 200);

    // A text that fits is left alone; without wrapping, the lines are the paragraphs.
    const SdlTextLayout::Lines fits = layout.layout("short", 24, 200, 3);
    EXPECT_FALSE(fits.cut);
    EXPECT_EQ(fits.text, std::vector<std::string>{"short"});
    const SdlTextLayout::Lines paragraphs = layout.layout("one\ntwo\nthree", 24, 0, 2);
    EXPECT_EQ(paragraphs.text, (std::vector<std::string>{"one", "two" + ellipsis}));
}

// Every pixel of a long text lies inside its box, whatever the text's length.
TEST_F(TextLayoutTest, TextIsDrawnInsideItsBox) {
    SdlRenderer renderer(300, 400, font);
    ASSERT_TRUE(renderer.ok());
    const PixelRect box{40.0F, 150.0F, 220.0F, 100.0F};
    for (const std::size_t length : {200U, 100000U}) {
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        item.rect = box;
        item.text = repeated("A long news text that runs on. ", length);
        item.fontPixels = 24.0F;
        item.color = Color{1.0F, 1.0F, 1.0F, 1.0F};
        Picture picture;
        ASSERT_TRUE(renderer.drawPicture({item}, picture));
        int lit = 0;
        int outside = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (rgbAt(picture, x, y) == 0) {
                    continue;
                }
                ++lit;
                const bool inside =
                    static_cast<float>(x) >= box.x - 1.0F && static_cast<float>(x) <= box.x + box.w + 1.0F &&
                    static_cast<float>(y) >= box.y - 1.0F && static_cast<float>(y) <= box.y + box.h + 1.0F;
                outside += inside ? 0 : 1;
            }
        }
        EXPECT_GT(lit, 0) << length;
        EXPECT_EQ(outside, 0) << length << " bytes of text";
    }
}

// The whole app with the desktop renderer behind its text measuring, and a news text from the server.
class LongNewsTest : public GameFixture {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }

    // Starts the app against a notification of `length` bytes; returns the measuring it took to show it.
    std::size_t showNews(std::size_t length) {
        engine.reset();
        resetGameStatics();
        http = &fake;
        fake.answerNormally();
        fake.answers["Nortification"] = {true, R"([{"DiscriptEN":")" + repeated("news ", length) + R"("}])"};
        renderer = std::make_unique<SdlRenderer>(720, 1280, SdlTextLayout::findFont(contentDir));
        renderer->setOnlyCaptures(true);
        platform = std::make_unique<Platform>(info);
        EngineServices services;
        services.settings = store;
        services.audio = &audio;
        services.platform = platform.get();
        services.http = http;
        services.renderer = renderer.get();
        engine = std::make_unique<Engine>(services, 1);
        engine->setScreenSize(720, 1280);
        registerGameComponents(engine->components());
        std::vector<std::string> errors;
        EXPECT_TRUE(engine->loadContent(contentDir, errors) && prepareGame(*engine, "", errors));
        EXPECT_NE(engine->instantiate("Main"), nullptr);
        for (int i = 0; i < 60 * 20 && !active("CloseButton"); ++i) {
            engine->frame(frameStep);
        }
        EXPECT_TRUE(active("CloseButton")) << "the news alert did not come";
        return renderer->textLayout().measuredCodepoints();
    }

    FakeHttpClient fake;
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(LongNewsTest, StaysInsideThePanelAboveItsButton) {
    const std::size_t small = showNews(10000);
    const std::size_t large = showNews(100000);
    EXPECT_LE(large, small * 12) << small << " then " << large;

    Scene& scene = engine->scene();
    const PixelRect panel = scene.screenRect(*scene.findActive("AlertNews"));
    const PixelRect text = scene.screenRect(*scene.findActive("NewsDiscript"));
    const PixelRect close = scene.colliderRect(*scene.findActive("CloseButton"));
    EXPECT_GE(text.y, panel.y);
    EXPECT_LE(text.y + text.h, close.y) << "the text runs over the Close button";
    EXPECT_LE(close.y + close.h, panel.y + panel.h);
    // The text as drawn keeps to its box.
    std::vector<DrawItem> items = engine->currentDrawList();
    const auto news = std::find_if(items.begin(), items.end(), [](const DrawItem& d) {
        return d.kind == DrawItem::Kind::Text && d.text.size() >= 100000;
    });
    ASSERT_NE(news, items.end());
    Picture picture;
    ASSERT_TRUE(renderer->drawPicture({*news}, picture));
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (rgbAt(picture, x, y) != 0) {
                ASSERT_LE(static_cast<float>(y), news->rect.y + news->rect.h + 1.0F)
                    << "a text pixel below its box";
                ASSERT_GE(static_cast<float>(y), news->rect.y - 1.0F) << "a text pixel above its box";
            }
        }
    }
}

} // namespace
} // namespace qb::test
