// Every screen with words on a Japanese and on an English device: the picture each worded place shows (by
// name: an English device shows the twin under en/), the words the templates draw, and the desktop
// stand-ins of the phone's services speaking the device's language.
#include "ScreensFixture.h"

#include "platform/core/Image.h"
#include "platform/standins/DesktopLeaderboard.h"
#include "platform/standins/DesktopShareSheet.h"
#include "screens/RankingMng.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace qb::test {
namespace {

// One device language the whole walk is run with; the suite at the end of the file runs it once
// for each value.
struct Language {
    // Used three ways: it is put into the device info, compared with "ja" to pick picture names,
    // and used as the suffix of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    std::string code;
    // The words a place shows on this device, by the place's name.
    std::map<std::string, std::string> texts;
};

// Both tables need the same keys, since words() looks each place up in whichever table is running.
const Language japanese{"ja",
                        {{"BestLabel", "ベスト"},
                         {"BestUnit", "びょう"},
                         {"AdTag", "広告"},
                         {"AdText", "テストのバナー（みほん）"},
                         {"AdTitle", "テストの全画面広告"},
                         {"ShareTitle", "シェア"},
                         {"ShareClose", "とじる"},
                         {"ReviewTitle", "Quibbetは たのしい？"},
                         {"ReviewLater", "あとで"},
                         {"WebTitle", "プライバシーポリシー"}}};
const Language english{"en",
                       {{"BestLabel", "Best"},
                        {"BestUnit", "sec"},
                        {"AdTag", "Ad"},
                        {"AdText", "Test banner (placeholder)"},
                        {"AdTitle", "Test interstitial"},
                        {"ShareTitle", "Share"},
                        {"ShareClose", "Close"},
                        {"ReviewTitle", "Enjoying Quibbet?"},
                        {"ReviewLater", "Not now"},
                        {"WebTitle", "PRIVACY POLICY"}}};

// The helpers return a readable note instead of failing when an object is missing, so a broken
// layout shows up as a text mismatch that names the place.
class ScreenLanguage : public ScreensFixture, public ::testing::WithParamInterface<Language> {
  protected:
    // The language goes in after the base set-up and before the test calls toTitle(), so the
    // screens are built with it already in place.
    void SetUp() override {
        ScreensFixture::SetUp();
        info.language = GetParam().code;
    }

    // The picture a layout names, as this device shows it.
    [[nodiscard]] static std::string picture(const std::string& layoutName) {
        // Any code but "ja" takes the prefix: "bg/title" stays as it is on a Japanese device and
        // is expected as "en/bg/title" on the English one.
        return GetParam().code == "ja" ? layoutName : "en/" + layoutName;
    }

    // The picture shown by `name` (under `screen` when given), or a note of what is missing.
    [[nodiscard]] std::string shown(const std::string& name, const std::string& screen = "") const {
        // Root is null both when no screen is named and when the named one is not found; either
        // way the search falls back to the whole scene.
        const SceneObject* root = screen.empty() ? nullptr : find(screen);
        const SceneObject* o = root != nullptr ? root->findDescendant(name) : find(name);
        if (o == nullptr || o->image == nullptr || o->image->image == nullptr) {
            return "(no picture on " + name + ")";
        }
        // Only the name is compared. Whether the object is visible is not looked at, so callers
        // that care must check that themselves.
        return o->image->image->name;
    }
    // Looks up like shown(). Names such as "Title" occur on several screens, which is why callers
    // pass the parent to search under.
    [[nodiscard]] std::string textOf(const std::string& name, const std::string& under = "") const {
        const SceneObject* root = under.empty() ? nullptr : find(under);
        const SceneObject* o = root != nullptr ? root->findDescendant(name) : find(name);
        return o != nullptr && o->text != nullptr ? o->text->text : "(no text on " + name + ")";
    }
    // A place missing from the table makes at() throw, which fails the test instead of comparing
    // with an empty text.
    [[nodiscard]] static const std::string& words(const std::string& place) {
        return GetParam().texts.at(place);
    }
    // Every text of a stand-in's dialog, to find its words among them.
    [[nodiscard]] std::vector<std::string> textsUnder(const std::string& name) const {
        std::vector<std::string> out;
        // A depth-first walk with its own stack. If find() gives null, that null is popped and
        // skipped, and the result is simply empty.
        std::vector<const SceneObject*> todo{find(name)};
        while (!todo.empty()) {
            const SceneObject* o = todo.back();
            todo.pop_back();
            if (o == nullptr) {
                continue;
            }
            if (o->text != nullptr) {
                out.push_back(o->text->text);
            }
            // Children are taken from the back of the stack, so the last child comes out first:
            // search the result for a text, don't index into it.
            for (const auto& c : o->children()) {
                todo.push_back(c.get());
            }
        }
        return out;
    }
};

// One continuous walk through the app: each screen is left again before the next is opened, so a
// step that fails to close its screen upsets those after it.
TEST_P(ScreenLanguage, EveryScreenWithWordsSpeaksTheDevicesLanguage) {
    toTitle();
    const std::string lang = GetParam().code;
    struct Place {
        const char* object;
        const char* screen;
        const char* picture;
    };
    // Uses EXPECT, so one wrong picture doesn't hide the others in the list; the message adds the
    // language and the object.
    auto expectPictures = [&](const std::vector<Place>& places) {
        for (const Place& p : places) {
            EXPECT_EQ(shown(p.object, p.screen), picture(p.picture)) << lang << ": " << p.object;
        }
    };
    expectPictures({{"LoadScene", "", "bg/title"},
                    {"StartButton", "", "ui/btn_start@2x"},
                    {"PrivacyButton", "", "ui/btn_privacy@2x"},
                    {"ContactButton", "", "ui/btn_contact@2x"}});

    // The web view's own chrome.
    tap("PrivacyButton");
    step(2.0);
    // Searched under the bar because the collection and the review dialog have a "Title" of their
    // own.
    EXPECT_EQ(textOf("Title", "TopBar"), words("WebTitle"));
    tap("CloseBtn");
    step(2.0);

    tap("StartButton");
    step(2.6);
    expectPictures({{"StartLogo", "", "ui/logo@2x"},
                    {"ModeBtn0", "", "ui/btn_mode0@2x"},
                    {"ModeBtn1", "", "ui/btn_mode1@2x"},
                    {"ModeBtn2", "", "ui/btn_mode2@2x"}});
    // The label is read from one mode's best time and the unit from another's, so two of the
    // holders are sampled.
    EXPECT_EQ(textOf("Label", "BestDigs0"), words("BestLabel"));
    EXPECT_EQ(textOf("Unit", "BestDigs1"), words("BestUnit"));
    // The banner stand-in under the menu.
    EXPECT_EQ(textOf("AdTag", "AdBanner"), words("AdTag"));
    EXPECT_EQ(textOf("AdText", "AdBanner"), words("AdText"));

    // Instantiated screens carry "(Clone)" after their name, and BackBtn exists on more than one,
    // hence the screen given with each place.
    tap("HowtoBtn");
    frames(2);
    expectPictures({{"Content", "HowtoScene(Clone)", "howto/page_0@2x"},
                    {"BackBtn", "HowtoScene(Clone)", "ui/btn_back@2x"}});
    tap("NextBtn");
    frames(1);
    // Turning the page swaps the picture on the same Content object, so the second page is checked
    // in the same place as the first.
    expectPictures({{"Content", "HowtoScene(Clone)", "howto/page_1@2x"}});
    tap("BackBtn");
    frames(2);

    tap("ClctBtn");
    frames(2);
    expectPictures({{"Title", "ClctScene(Clone)", "clct/title@2x"}});
    tap("BackBtn");
    frames(2);

    tap("ModeBtn2");
    frames(2);
    // Stops the walk here if the two-player game did not open, since the lookup of its board would
    // otherwise search on without it.
    ASSERT_NE(find("GameScene2(Clone)"), nullptr) << lang;
    expectPictures({{"Board", "Top", "game/turn_tavi@2x"}});
    tap("BackBtn");
    frames(2);

    // A solo match to its result; the interstitial stand-in comes first.
    tap("ModeBtn0");
    frames(2);
    // Read only after the mode button was tapped and frames have run, so that the box holds this
    // match's cards.
    const auto n = GmMng::CardBox.size();
    std::vector<bool> done(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        // Equal values in CardBox make a pair. With {3, 5, 3, 5}, i = 0 taps cards 0 and 2, i = 1
        // taps 1 and 3, and the last two are skipped as done. The check of done[i] in the loop
        // condition ends the search once a partner is found.
        for (std::size_t j = i + 1; j < n && !done[i]; ++j) {
            if (!done[j] && GmMng::CardBox[i] == GmMng::CardBox[j]) {
                tapCard(i);
                tapCard(j);
                done[i] = done[j] = true;
                // Lets the match play out before the next card is tapped.
                step(2.0);
            }
        }
    }
    // Waits frame by frame for the interstitial, but for 600 frames at most, so that a missing one
    // cannot hang the test.
    for (int i = 0; i < 600 && !active("AdInterstitial"); ++i) {
        frames(1);
    }
    EXPECT_NE(
        std::find(textsUnder("AdInterstitial").begin(), textsUnder("AdInterstitial").end(), words("AdTitle")),
        textsUnder("AdInterstitial").end())
        << lang;
    closeAds();
    step(1.0);
    // NewRec is checked for the picture it carries, not for being shown; the result screen's own
    // tests cover when it is enabled.
    expectPictures({{"IndexText", "ResultScene(Clone)", "result/head_solo@2x"},
                    {"Solo", "ResultScene(Clone)", "result/board_solo@2x"},
                    {"NewRec", "ResultScene(Clone)", "result/newrec@2x"},
                    {"ShareBtn", "ResultScene(Clone)", "ui/btn_share@2x"},
                    {"BackBtn", "ResultScene(Clone)", "ui/btn_back@2x"}});

    // The share sheet stand-in.
    tap("ShareBtn");
    // This picture is up as soon as the button is tapped, while the sheet itself opens only after
    // a short wait, which the next step covers.
    expectPictures({{"InstGameObj", "ResultScene(Clone)", "result/sharing@2x"}});
    step(0.6);
    const std::vector<std::string> sheet = textsUnder(DesktopShareSheet::dialogName);
    EXPECT_NE(std::find(sheet.begin(), sheet.end(), words("ShareTitle")), sheet.end()) << lang;
    EXPECT_EQ(textOf(DesktopShareSheet::closeName), words("ShareClose"));
    tap(DesktopShareSheet::closeName);
    step(0.2);

    // The leaderboard stand-in's notice: a player's words, no board identifier, no milliseconds.
    RankingMng::ReportScore(*engine, 12340, 0);
    frames(1);
    const std::string notice = textOf(DesktopLeaderboard::noticeName);
    const bool ja = lang == "ja";
    // Whether the report succeeds does not matter here: either wording is accepted as long as it
    // is in the device's language and gives the time of 12340 ms.
    EXPECT_TRUE(notice == DesktopLeaderboard::noticeText(ja, true, 12340) ||
                notice == DesktopLeaderboard::noticeText(ja, false, 12340))
        << notice;
    EXPECT_EQ(notice.find("ms"), std::string::npos) << notice;

    // The review dialog stand-in.
    ASSERT_NE(engine->instantiate("MibracReviewDialog"), nullptr);
    frames(1);
    EXPECT_EQ(textOf("Title", "MibracReviewDialog(Clone)"), words("ReviewTitle"));
    EXPECT_EQ(textOf("LaterButton", "MibracReviewDialog(Clone)"), words("ReviewLater"));
}

// The last argument names the two runs "ja" and "en", so a failure shows its language in the
// test's name.
INSTANTIATE_TEST_SUITE_P(Languages, ScreenLanguage, ::testing::Values(japanese, english),
                         [](const ::testing::TestParamInfo<Language>& p) { return p.param.code; });

// Calls noticeText directly with language, success and milliseconds. 12340 ms reads 12.34, and
// 9005 ms reads 9.00: the last digit is dropped, not rounded up. A failed report gives no time at
// all.
TEST(LeaderboardNotice, SaysTheTimeInTheDevicesLanguage) {
    EXPECT_EQ(DesktopLeaderboard::noticeText(true, true, 12340), "ランキングに のったよ！ 12.34びょう");
    EXPECT_EQ(DesktopLeaderboard::noticeText(false, true, 9005), "You're on the leaderboard! 9.00 s");
    EXPECT_EQ(DesktopLeaderboard::noticeText(false, false, 9005), "Couldn't reach the leaderboard");
}

} // namespace
} // namespace qb::test
