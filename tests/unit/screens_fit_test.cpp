/*
 * Starts the app at several screen sizes and checks the camera, the safe-area insets and where the
 * menus and logo end up. The layout moves nodes of the scene templates, so positions are read from
 * the templates first and then from a screen instantiated afterwards. Each size needs a rebuilt
 * fixture, set to that size before Main is instantiated.
 */
#include "ScreensFixture.h"

#include "shell/UiMng.h"

#include <cmath>

namespace qb::test {
namespace {

using ScreenFit = ScreensFixture;

TEST_F(ScreenFit, CameraInsetsAndMenusAcrossScreens) {
    struct Case {
        int w, h;
        float ortho;
        bool safe;
        int inset;
        bool logoMoved;
    };
    // The sizes follow from 640 * h / w, rounded to a whole number with halves to even, over 200:
    // 1080x2340 gives 1386.67, so 1387 and 6.935, while 1280x2001 gives 1000.5, so 1000 and 5.0.
    // The inset is half of what exceeds 1280, rounded down: 107 / 2 = 53, and 1 / 2 = 0 for
    // 640x1281.
    const std::vector<Case> cases = {
        {720, 1280, 5.69F, false, 0, false},   {1280, 2001, 5.0F, false, 0, false},
        {1080, 2340, 6.935F, true, 53, false}, {640, 1281, 6.405F, true, 0, false},
        {1080, 2160, 6.4F, false, 0, false},   {640, 1135, 5.675F, false, 0, true},
        {640, 1136, 5.68F, false, 0, false},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        makeEngine();
        engine->setScreenSize(c.w, c.h);
        // Read before Main runs, because the layout may move this same template node and the
        // original height would be lost.
        Vec3 logo0;
        ASSERT_TRUE(engine->templates().nodePosition("StartScene/StartLogo", logo0));
        ASSERT_NE(engine->instantiate("Main"), nullptr);
        step(1.0); // the publisher's common-info query ends and places the menus
        const std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_NEAR(engine->scene().camera().orthoSize, c.ortho, 0.001F) << at;
        EXPECT_EQ(UiMng::safeArea, c.safe) << at;
        EXPECT_EQ(UiMng::addTop, c.inset) << at;
        EXPECT_EQ(UiMng::addBot, c.inset) << at;
        // Run again, as a retry of the publisher's start-up does: the same places.
        UiMng::mng->UIControl();
        // The inset counts hundredths of a scene unit, so 53 raises the bottom edge by 0.53.
        const float bottom = static_cast<float>(c.inset) / 100.0F - UiMng::scrnHeight;
        Vec3 p;
        ASSERT_TRUE(engine->templates().nodePosition("StartScene/StartMenus", p));
        EXPECT_FLOAT_EQ(p.y, bottom + 1.0F) << at;
        ASSERT_TRUE(engine->templates().nodePosition("ClctScene/ClctMenus", p));
        EXPECT_FLOAT_EQ(p.y, bottom) << at;
        ASSERT_TRUE(engine->templates().nodePosition("StartScene/StartLogo", p));
        EXPECT_FLOAT_EQ(p.y, c.logoMoved ? UiMng::scrnHeight - static_cast<float>(c.inset) / 100.0F : logo0.y)
            << at;
        // A screen made afterwards shows the moved menus.
        SceneObject* start = engine->instantiate("StartScene");
        EXPECT_FLOAT_EQ(start->findPath("StartMenus")->localPosition.y, bottom + 1.0F) << at;
    }
}

} // namespace
} // namespace qb::test
