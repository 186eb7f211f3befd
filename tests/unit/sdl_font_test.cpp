// The game's font holds only the characters of the game's own texts: every character of the content's texts
// must be in it, and a text with any other character (a server's news) is set in a fallback font instead.
#include "platform/core/DrawItem.h"
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qb {
namespace {

namespace fs = std::filesystem;

const std::string content = QUIBBET_SOURCE_CONTENT;
const std::string gameFont = content + "/fonts/MTLmr3m.ttf";
const std::string wholeFont = content + "/art-src/fonts/MTLmr3m.ttf";

std::vector<Uint32> codePoints(const std::string& s) {
    std::vector<Uint32> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t n = b < 0x80U ? 1 : b < 0xE0U ? 2 : b < 0xF0U ? 3 : 4;
        Uint32 c = n == 1 ? b : b & (0xFFU >> (n + 1));
        for (std::size_t k = 1; k < n && i + k < s.size(); ++k) {
            c = (c << 6U) | (static_cast<unsigned char>(s[i + k]) & 0x3FU);
        }
        out.push_back(c);
        i += n;
    }
    return out;
}

class GameFont : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
};

TEST_F(GameFont, HoldsEveryCharacterOfTheContentsTexts) {
    TTF_Font* font = TTF_OpenFont(gameFont.c_str(), 16);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(content)) {
        const std::string path = e.path().string();
        if (!e.is_regular_file() || e.path().extension() != ".json" ||
            path.find("/art-src/") != std::string::npos) {
            continue;
        }
        ++files;
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (const Uint32 c : codePoints(text)) {
            EXPECT_TRUE(c < 0x20 || TTF_GlyphIsProvided32(font, c) != 0)
                << path << ": U+" << std::hex << c
                << " is not in the game's font (scripts/make-content font)";
        }
    }
    EXPECT_GT(files, 10);
    TTF_CloseFont(font);
}

// "鬱" is in the whole font, not in the game's: with the whole font as the fallback the text comes out as
// from the whole font itself, and without a fallback otherwise.
TEST_F(GameFont, ATextWithOtherCharactersIsSetInTheFallback) {
    ASSERT_TRUE(fs::exists(wholeFont));
    std::vector<DrawItem> items(1);
    items[0].kind = DrawItem::Kind::Text;
    items[0].text = "ゆう鬱";
    items[0].fontPixels = 40.0F;
    items[0].rect = {0.0F, 0.0F, 200.0F, 60.0F};
    auto draw = [&](const std::string& font, const std::string* fallback) {
        auto r = std::make_unique<SdlRenderer>(200, 60, font);
        if (fallback != nullptr) {
            r->setFallbackFont(*fallback);
        }
        EXPECT_TRUE(r->render(items, ""));
        const SDL_Surface* s = r->frame();
        return std::vector<Uint8>(static_cast<const Uint8*>(s->pixels),
                                  static_cast<const Uint8*>(s->pixels) +
                                      static_cast<std::size_t>(s->pitch) * s->h);
    };
    const std::string none;
    const std::vector<Uint8> whole = draw(wholeFont, &none);
    EXPECT_EQ(draw(gameFont, &wholeFont), whole);
    EXPECT_NE(draw(gameFont, &none), whole);
}

} // namespace
} // namespace qb
