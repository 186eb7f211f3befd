/*
 * Walks the how-to and collection screens by tapping their buttons and checks that paging wraps at
 * both ends. Each test begins at the start menu, opens its screen and lets a frame pass before
 * reading the components' state. It ends with the back button and, a frame later, expects the
 * screen's clone to be gone. The collection test writes its settings before it opens the screen,
 * so that the cards shown can reflect them.
 */
#include "ScreensFixture.h"

#include "screens/ClctMng.h"
#include "screens/HowtoMenu.h"

namespace qb::test {
namespace {

using Browse = ScreensFixture;

TEST_F(Browse, HowtoPagesWrapAndBothArrowsAgree) {
    toStartMenu();
    tap("HowtoBtn");
    frames(1);
    SceneObject* page = find("HowtoScene(Clone)")->findPath("Content");
    const auto& sprites = find("NextBtn")->getComponent<HowtoMenu>()->ContSprite;
    // Each row: the arrow tapped, then the page shown.
    const std::vector<std::pair<std::string, int>> steps = {{"PrevBtn", 2}, {"NextBtn", 0}, {"NextBtn", 1},
                                                            {"NextBtn", 2}, {"NextBtn", 0}, {"PrevBtn", 2}};
    // Both arrows carry their own HowtoMenu with its own page number, so both are read after each
    // tap; if one lagged behind, the next tap on it would jump to a wrong page.
    for (const auto& [arrow, shown] : steps) {
        tap(arrow);
        EXPECT_EQ(page->image->image, sprites[static_cast<std::size_t>(shown)]) << arrow;
        EXPECT_EQ(find("PrevBtn")->getComponent<HowtoMenu>()->No, shown);
        EXPECT_EQ(find("NextBtn")->getComponent<HowtoMenu>()->No, shown);
    }
    tap("BackBtn");
    frames(1);
    EXPECT_EQ(find("HowtoScene(Clone)"), nullptr);
}

TEST_F(Browse, CollectionShowsCollectedFacesOnWrappingPages) {
    toStartMenu();
    settings.setInt("recClctCard0", 1);
    settings.setInt("recClctCard39", 1);
    settings.setInt("recClctCard12", 2); // only 1 counts as collected
    tap("ClctBtn");
    frames(1);
    auto* mng = find("ClctScene(Clone)")->getComponent<ClctMng>();
    ASSERT_NE(mng, nullptr);
    const auto perPage = mng->Cards.size();
    const int pages = mng->pageCount();
    // Pages times slots must not exceed the faces there are, or the last page would index past the
    // end of clctCards.
    ASSERT_LE(perPage * static_cast<std::size_t>(pages), DataMng::clctCards.size());
    ASSERT_EQ(mng->Dots.size(), static_cast<std::size_t>(pages));
    auto shows = [&](std::size_t slot) { return mng->Cards[slot]->image; };
    EXPECT_EQ(shows(0), DataMng::clctCards[0]);
    EXPECT_EQ(shows(1), mng->CardDefault[0]);
    tap("PrevBtn"); // from the first page to the last
    EXPECT_EQ(mng->PageNo, pages - 1);
    EXPECT_TRUE(mng->Dots.back()->enabled);
    EXPECT_FALSE(mng->Dots.front()->enabled);
    // Turns card id 39 into its slot on the last page by taking off the cards of the pages before
    // it. With 8 slots and 5 pages, for example, that would be 39 - 32 = slot 7.
    const std::size_t last = 39 - perPage * static_cast<std::size_t>(pages - 1);
    EXPECT_EQ(shows(last), DataMng::clctCards[39]);
    EXPECT_EQ(find("ClctScene(Clone)")->image->image, mng->Background.back());
    tap("NextBtn"); // and back round to the first
    EXPECT_EQ(mng->PageNo, 0);
    tap("NextBtn");
    // Card 12 is looked up on the second page, so a page must hold at most 12 cards and more than
    // 6. Its stored 2 must still give the default picture.
    EXPECT_EQ(shows(12 - perPage), mng->CardDefault[0]);
    tap("BackBtn");
    frames(1);
    EXPECT_EQ(find("ClctScene(Clone)"), nullptr);
}

} // namespace
} // namespace qb::test
