// A text without Japanese is set in the proportional Latin face beside the game's font: the game's rounded
// face draws every Latin letter one width, which reads like a typewriter. Japanese texts keep their face.
#include "platform/sdl/SdlRenderer.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

namespace qb {
namespace {

const std::string gameFont = std::string(QUIBBET_SOURCE_CONTENT) + "/fonts/MTLmr3m.ttf";

class LatinFace : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0); }
    static void TearDownTestSuite() { TTF_Quit(); }
};

TEST_F(LatinFace, LatinTextsAreProportionalAndJapaneseOnesKeepTheGamesFace) {
    SdlRenderer renderer(200, 200, gameFont);
    ASSERT_TRUE(renderer.ok());
    ASSERT_FALSE(renderer.latinFontPath().empty()) << "no font in content/fonts/latin";
    const float narrow = renderer.measureText("iiiiiiiiii", 30.0F, 0.0F).x;
    const float wide = renderer.measureText("MMMMMMMMMM", 30.0F, 0.0F).x;
    EXPECT_LT(narrow * 2.0F, wide) << "the letters are all one width";

    // A text with Japanese in it, Latin letters and all, stays in the game's face.
    SdlRenderer gameFaceOnly(200, 200, gameFont);
    gameFaceOnly.setLatinFont("");
    for (const std::string text : {"ベスト", "Quibbetは たのしい？"}) {
        EXPECT_EQ(renderer.measureText(text, 30.0F, 0.0F).x, gameFaceOnly.measureText(text, 30.0F, 0.0F).x)
            << text;
    }
    EXPECT_EQ(gameFaceOnly.measureText("iiiiiiiiii", 30.0F, 0.0F).x,
              gameFaceOnly.measureText("MMMMMMMMMM", 30.0F, 0.0F).x)
        << "the game's own face is the one-width face this face stands in for";
}

} // namespace
} // namespace qb
