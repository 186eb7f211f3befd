// The web view covers the screen to its last column: at widths whose scale makes the page's width come out
// a hair under the screen's (720 and 640 px), the page used to stop one pixel short of the right edge.
#include "ScreensFixture.h"

#include "platform/core/Picture.h"
#include "platform/sdl/SdlRenderer.h"

#include <SDL_ttf.h>

namespace qb::test {
namespace {

struct Size {
    int w;
    int h;
};

class WebViewEdge : public ScreensFixture, public ::testing::WithParamInterface<Size> {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0); }
    static void TearDownTestSuite() { TTF_Quit(); }
    void TearDown() override {
        ScreensFixture::TearDown();
        renderer = nullptr;
        sdl.reset();
    }
    std::unique_ptr<SdlRenderer> sdl;
};

TEST_P(WebViewEdge, ThePageReachesTheRightEdge) {
    const Size s = GetParam();
    sdl = std::make_unique<SdlRenderer>(s.w, s.h,
                                        std::string(QUIBBET_TEST_SOURCE_DIR) + "/content/fonts/MTLmr3m.ttf");
    ASSERT_TRUE(sdl->ok());
    sdl->setOnlyCaptures(true);
    renderer = sdl.get();
    makeEngine();
    engine->setScreenSize(s.w, s.h);
    ASSERT_NE(engine->instantiate("Main"), nullptr);
    for (int i = 0; i < 600 && !active("StartButton"); ++i) {
        frames(1);
    }
    ASSERT_TRUE(active("StartButton"));
    frames(1);
    tap("PrivacyButton");
    step(2.0);
    ASSERT_TRUE(active("WebViewObj"));
    Picture shot;
    ASSERT_TRUE(sdl->drawPicture(engine->currentDrawList(), shot));
    // Down the page's middle: the last column shows what the column beside it shows, the page.
    int bare = 0;
    for (int y = s.h / 4; y < s.h * 3 / 4; ++y) {
        const auto row = static_cast<std::size_t>(y) * static_cast<std::size_t>(s.w);
        bare += shot.pixels[row + s.w - 1] != shot.pixels[row + s.w - 2] ? 1 : 0;
    }
    EXPECT_EQ(bare, 0) << "rows whose last column is not the page's";
}

INSTANTIATE_TEST_SUITE_P(Widths, WebViewEdge,
                         ::testing::Values(Size{720, 1280}, Size{640, 960}, Size{1080, 2340}),
                         [](const ::testing::TestParamInfo<Size>& p) {
                             return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });

} // namespace
} // namespace qb::test
