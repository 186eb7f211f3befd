// What a child sees and hears around the matches: buttons that answer a tap, a two-sided result that shows
// who won, a result screen that comes in moving, how-to page dots, and a retry that shows it is at work.
#include "ScreensFixture.h"

#include "platform/core/HttpClient.h"
#include "screens/HowtoMenu.h"
#include "screens/ResultMng.h"

#include <cmath>
#include <memory>
#include <set>

namespace qb::test {
namespace {

using ScreensFeedback = ScreensFixture;

TEST_F(ScreensFeedback, ButtonsSoundOnlyWithTheSoundOn) {
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn ? "sound on" : "sound off");
        TearDown();
        SetUp();
        settings.setInt("setBgmFlag", soundOn ? 0 : 1);
        toStartMenu();
        const int before = audio.playCount("sounds/tap"); // the fixture's audio outlives the cases
        for (const char* button : {"HowtoBtn", "NextBtn", "PrevBtn", "BackBtn", "ClctBtn", "BackBtn"}) {
            tap(button);
            frames(1);
        }
        EXPECT_EQ(audio.playCount("sounds/tap") - before, soundOn ? 6 : 0);
    }
}

TEST_F(ScreensFeedback, TwoSidedResultCrownsTheWinnerOrBothForADraw) {
    struct Case {
        int tavi;
        int tomu;
        bool taviCrowned;
        bool tomuCrowned;
    };
    const std::vector<Case> cases = {{12, 6, true, false},
                                     {6, 12, false, true},
                                     {9, 9, true, true},
                                     {0, 18, false, true},
                                     {18, 0, true, false}};
    toStartMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tavi << " : " << c.tomu);
        GmMng::StgNo = 2;
        GmMng::TaviCnt = c.tavi;
        GmMng::TomuCnt = c.tomu;
        SceneObject* result = engine->instantiate("ResultScene");
        ASSERT_NE(result, nullptr);
        const auto& marks = result->getComponent<ResultMng>()->WinMarks;
        ASSERT_EQ(marks.size(), 2U);
        EXPECT_EQ(marks[0]->activeInHierarchy(), c.taviCrowned);
        EXPECT_EQ(marks[1]->activeInHierarchy(), c.tomuCrowned);
        engine->scene().destroy(result);
        closeAds();
    }
}

TEST_F(ScreensFeedback, ResultScreenComesInMovingAndSettlesWhereItIsLaidOut) {
    toStartMenu();
    GmMng::StgNo = 0;
    GmMng::ScrTime = 12.0F;
    SceneObject* result = engine->instantiate("ResultScene");
    ASSERT_NE(result, nullptr);
    // The heading, the board and the characters grow into place one after the other, once the interstitial
    // over the screen has been closed; the buttons stay where a tap finds them at once.
    const std::vector<std::string> parts = {"IndexText", "ScrBoards", "Tomu"};
    std::vector<std::set<float>> scales(parts.size());
    for (int f = 0; f < 180; ++f) {
        if (active("AdCloseBtn")) {
            tap("AdCloseBtn");
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            scales[i].insert(result->findDescendant(parts[i])->localScale.x);
        }
        frames(1);
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(parts[i]);
        const float settled = result->findDescendant(parts[i])->localScale.x;
        EXPECT_GE(scales[i].size(), 5U) << "it moves";
        EXPECT_LT(*scales[i].begin(), settled * 0.5F) << "from small";
        EXPECT_LT(*scales[i].rbegin(), settled * 1.1F) << "a little past its size at most";
        EXPECT_GT(settled, 0.5F);
    }
    EXPECT_FALSE(engine->scene().animating()) << "and then stands still";
}

TEST_F(ScreensFeedback, HowtoDotsFollowThePage) {
    toStartMenu();
    tap("HowtoBtn");
    frames(1);
    const auto& dots = find("NextBtn")->getComponent<HowtoMenu>()->Dots;
    ASSERT_EQ(dots.size(), static_cast<std::size_t>(HowtoMenu::pageCount));
    const std::vector<std::pair<std::string, int>> steps = {{"", 0},        {"NextBtn", 1}, {"NextBtn", 2},
                                                            {"NextBtn", 0}, {"PrevBtn", 2}, {"PrevBtn", 1}};
    for (const auto& [arrow, page] : steps) {
        if (!arrow.empty()) {
            tap(arrow);
        }
        for (int i = 0; i < HowtoMenu::pageCount; ++i) {
            EXPECT_EQ(dots[static_cast<std::size_t>(i)]->enabled, i == page) << arrow << " dot " << i;
        }
    }
    // Back and the page arrows are different pictures.
    EXPECT_NE(find("BackBtn")->image->image, find("PrevBtn")->image->image);
}

// Refuses every request until told to hold them: then they stay in flight, as with a slow server.
class RefusingHttp final : public HttpClient {
  public:
    std::shared_ptr<HttpOperation> get(const std::string& /*url*/, int /*timeoutSeconds*/) override {
        return keep();
    }
    std::shared_ptr<HttpOperation> post(const std::string& /*url*/, const HttpFields& /*fields*/,
                                        int /*timeoutSeconds*/) override {
        return keep();
    }
    void poll() override {
        if (holding) {
            return;
        }
        for (auto& op : ops_) {
            op->ok = false;
            op->error = "Connection refused";
            op->done = true;
        }
        ops_.clear();
    }
    [[nodiscard]] bool busy() const override { return !ops_.empty(); }
    bool holding = false;

  private:
    std::shared_ptr<HttpOperation> keep() { return ops_.emplace_back(std::make_shared<HttpOperation>()); }
    std::vector<std::shared_ptr<HttpOperation>> ops_;
};

TEST_F(ScreensFeedback, RetryButtonShowsTheChecksAtWorkUntilTheAnswer) {
    RefusingHttp server;
    http = &server;
    startApp();
    step(3.0);
    ASSERT_TRUE(active("AlertNetwork"));
    const TextElement* label = engine->scene().findActive("RetryButton")->text.get();
    const std::string retry = label->text;
    server.holding = true;
    const int taps = audio.playCount("sounds/tap");
    tap("RetryButton");
    EXPECT_EQ(audio.playCount("sounds/tap") - taps, 1) << "the alert's buttons answer a tap too";
    std::set<std::string> shown;
    for (int f = 0; f < 120; ++f) {
        frames(1);
        shown.insert(label->text);
        ASSERT_TRUE(active("AlertNetwork")) << "the panel stays while the checks run";
    }
    EXPECT_GE(shown.size(), 3U) << "the button's dots move";
    EXPECT_FALSE(shown.count(retry));
    EXPECT_TRUE(engine->needsFrames()) << "and each step of them is drawn";
    server.holding = false; // the server refuses again: the panel asks again, in words
    step(3.0);
    EXPECT_TRUE(active("AlertNetwork"));
    EXPECT_EQ(label->text, retry);
}

} // namespace
} // namespace qb::test
