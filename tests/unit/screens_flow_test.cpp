#include "ScreensFixture.h"

#include "platform/services/Leaderboard.h"
#include "platform/services/SettingsStore.h"
#include "platform/standins/DesktopLeaderboard.h"
#include "screens/GPGConstants.h"
#include "screens/StartMng.h"
#include "shell/CmnMng.h"
#include "shell/DataMng.h"
#include "shell/UiMng.h"

#include <cmath>

namespace qb::test {
namespace {

using ScreensFlow = ScreensFixture;

// Compares slots with digits one by one, units first as the callers pass them. A negative digit
// stands for an empty slot. There must be at least as many slots as expected digits; further slots
// are not looked at.
bool showsDigits(const std::vector<ImageSlot*>& digs, const std::vector<int>& expected,
                 const std::vector<const Image*>& set) {
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Image* want = expected[i] < 0 ? nullptr : set[static_cast<std::size_t>(expected[i])];
        if (digs[i]->image != want) {
            return false;
        }
    }
    return true;
}

TEST_F(ScreensFlow, TitleFadesIntoTheStartMenu) {
    toTitle();
    EXPECT_EQ(find("VersionText")->text->text, "Ver 1.0.0");
    EXPECT_EQ(find("StartScene(Clone)"), nullptr);
    tap("StartButton");
    EXPECT_NE(find("StartScene(Clone)"), nullptr);
    EXPECT_FALSE(active("PrivacyButton"));
    // Together with the 0.3 seconds below this brackets the end of the fade: still running 2.3
    // seconds after the tap, over by 2.6.
    step(2.3);
    // Until the fade ends the common manager's collider keeps taps away from the start menu.
    EXPECT_TRUE(CmnMng::mng->gameObject().collider->enabled);
    EXPECT_LT(find("LoadScene")->image->color.a, 0.2F);
    step(0.3);
    EXPECT_FALSE(CmnMng::mng->gameObject().collider->enabled);
    EXPECT_FALSE(active("LoadScene"));
    // A fresh install shows 9999 for both solo modes, four digits each.
    EXPECT_TRUE(showsDigits(StartMng::mng->BestDigs0, {9, 9, 9, 9}, UiMng::bestNums));
    EXPECT_TRUE(showsDigits(StartMng::mng->BestDigs1, {9, 9, 9, 9}, UiMng::bestNums));
}

TEST_F(ScreensFlow, SoloClearKeepsBestTimeAndCollection) {
    toStartMenu();
    playToResult(0);
    ASSERT_TRUE(active("ResultScene(Clone)"));
    // Copied now because the second match further down writes a new ScrTime.
    const float time = GmMng::ScrTime;
    EXPECT_FLOAT_EQ(settings.getFloat("recBestScr0"), time);
    EXPECT_FLOAT_EQ(settings.getFloat("recBestScr1"), 9999.0F);
    EXPECT_TRUE(engine->scene().findQuiet("NewRec")->image->enabled);
    EXPECT_FALSE(CmnMng::processFlag);
    const int secs = static_cast<int>(time);
    // Units come first: 37 seconds would be 7, 3, 0, 0. The two fixed zeros hold only while the
    // fixture's match ends in under 100 seconds.
    EXPECT_TRUE(showsDigits(StartMng::mng->BestDigs0, {secs % 10, secs / 10 % 10, 0, 0}, UiMng::bestNums));
    // Goes through all the faces, not just the dealt ones, so a card marked as collected without
    // having been in this match fails too.
    for (std::size_t id = 0; id < DataMng::clctCards.size(); ++id) {
        const bool dealt = std::find(GmMng::CardBox.begin(), GmMng::CardBox.end(), static_cast<int>(id)) !=
                           GmMng::CardBox.end();
        EXPECT_EQ(settings.getInt("recClctCard" + std::to_string(id)), dealt ? 1 : 0) << id;
    }
    auto* board = dynamic_cast<DesktopLeaderboard*>(engine->service<Leaderboard>());
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->submitted.size(), 1U);
    EXPECT_EQ(board->submitted[0].leaderboardId, GPGConstants::leaderboard_8(*engine));
    // The clear time in whole milliseconds, the product taken in single precision and never rounded up.
    EXPECT_EQ(board->submitted[0].score, static_cast<std::int64_t>(std::floor(time * 1000.0F)));
    step(0.5);
    EXPECT_TRUE(logged("スコア報告は成功しました"));

    // The same deal again is slower or equal at best: the stored time is not replaced by a worse one.
    tap("BackBtn");
    step(0.2);
    EXPECT_FALSE(active("ResultScene(Clone)"));
    EXPECT_TRUE(DataMng::mainBgm->isPlaying());
    // One second is a best time that the replay cannot beat. The record must then stay, the
    // new-record mark stay off and no second score be submitted.
    settings.setFloat("recBestScr0", 1.0F);
    playToResult(0);
    EXPECT_FLOAT_EQ(settings.getFloat("recBestScr0"), 1.0F);
    EXPECT_FALSE(engine->scene().findQuiet("NewRec")->image->enabled);
    EXPECT_EQ(board->submitted.size(), 1U);
}

// Mode 2 is played to the end as in the solo test, but best time and collection must keep their
// fresh-install values.
TEST_F(ScreensFlow, TwoSidedMatchChangesNoRecords) {
    toStartMenu();
    playToResult(2);
    ASSERT_TRUE(active("ResultScene(Clone)"));
    EXPECT_TRUE(active("Versus"));
    EXPECT_FALSE(active("Solo"));
    EXPECT_FLOAT_EQ(settings.getFloat("recBestScr0"), 9999.0F);
    for (std::size_t id = 0; id < DataMng::clctCards.size(); ++id) {
        EXPECT_EQ(settings.getInt("recClctCard" + std::to_string(id)), 0) << id;
    }
    // Every pair was found by the first side: 18 against 0, the first holder moved right.
    EXPECT_FLOAT_EQ(find("TaviDigObj")->localPosition.x, 0.08F);
    EXPECT_FLOAT_EQ(find("TomuDigObj")->localPosition.x, 0.0F);
}

// The stored flag is inverted: 1 means silent, and SoundBtn's picture is enabled in that state.
TEST_F(ScreensFlow, SoundSwitchTwiceReturnsToItsFirstValue) {
    toStartMenu();
    ASSERT_TRUE(DataMng::mainBgm->isPlaying());
    tap("SoundBtn");
    EXPECT_EQ(settings.getInt("setBgmFlag"), 1);
    EXPECT_FLOAT_EQ(DataMng::mainBgm->volume(), 0.0F);
    EXPECT_TRUE(StartMng::mng->SoundBtn->enabled);
    // Stopped by hand so that the second tap has to start the music again; restoring the volume
    // alone would not pass.
    DataMng::mainBgm->stop();
    tap("SoundBtn");
    EXPECT_EQ(settings.getInt("setBgmFlag"), 0);
    EXPECT_FLOAT_EQ(DataMng::mainBgm->volume(), 1.0F);
    EXPECT_TRUE(DataMng::mainBgm->isPlaying());
    EXPECT_FALSE(StartMng::mng->SoundBtn->enabled);
}

TEST_F(ScreensFlow, LinksCarryThePlatformsQueries) {
    struct Case {
        PlatformKind kind;
        std::vector<std::string> opened;
    };
    const std::vector<Case> cases = {
        {PlatformKind::Android, {"/applist/fennow.php?Name=quibbet", "/sp/?access_from=mbapp_i11"}},
        {PlatformKind::IPhone, {"/sp/?access_from=mbapp_i12"}},
        {PlatformKind::Other, {"/applist/fennow.php?Name=quibbet", "/sp/"}},
    };
    // The same three buttons are tapped on each platform, but they open two addresses at most, and
    // on an iPhone only one.
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        info.kind = c.kind;
        toStartMenu();
        tap("MibracBtn");
        tap("FennowBtn");
        tap("RankBtn");
        const auto& urls = platform->openedUrls();
        // Must stop the test on a mismatch, since the loop below indexes the expected list by the
        // number of opened addresses.
        ASSERT_EQ(urls.size(), c.opened.size()) << platformName(c.kind);
        for (std::size_t i = 0; i < urls.size(); ++i) {
            // The expected entries are paths only. Those starting with /sp/ belong to the
            // franchise site and the rest to the publisher's, both taken from the configuration so
            // that the test holds no host names.
            const std::string host = c.opened[i].rfind("/sp/", 0) == 0 ? AppConfig::of(*engine).franchiseSite
                                                                       : AppConfig::of(*engine).publisherWeb;
            EXPECT_EQ(urls[i], host + c.opened[i]);
        }
        EXPECT_TRUE(active("StartScene(Clone)"));
    }
}

TEST_F(ScreensFlow, ContactMailIsPercentEncoded) {
    toTitle();
    tap("ContactButton");
    ASSERT_EQ(platform->openedUrls().size(), 1U);
    // Text outside ASCII is encoded byte by byte from UTF-8, three %XX groups for each Japanese
    // character, while letters, digits, dots and underscores stay as they are.
    EXPECT_EQ(
        platform->openedUrls()[0],
        "mailto:" + AppConfig::of(*engine).supportMail +
            "?subject=%E3%83%89%E3%83%AD%E3%83%83%E3%83%97%E3%83%AB_Android_1.0.0"
            "&body=%E8%A1%A8%E7%A4%BA%E3%81%AB%E4%B8%8D%E5%85%B7%E5%90%88%E7%AD%89%E3%81%8C%E3%81%82%E3%82%8B"
            "%E5%A0%B4%E5%90%88%E3%81%AF%E3%80%81%E3%82%B9%E3%82%AF%E3%83%AA%E3%83%BC%E3%83%B3%E3%82%B7%E3%83"
            "%A7%E3%83%83%E3%83%88%E3%81%AE%E6%8F%90%E4%BE%9B%E3%82%92%E3%81%8A%E9%A1%98%E3%81%84%E3%81%84"
            "%E3%81%9F%E3%81%97%E3%81%BE%E3%81%99%E3%80%82%0A%0A");
    // Compares only the start, up to "&body=", to show that the address goes in unencoded, its @
    // included, and that the version ends the subject.
    EXPECT_EQ(
        LoadMng::contactMailUrl("a@b.c", "1.2.3")
            .rfind("mailto:a@b.c?subject=%E3%83%89%E3%83%AD%E3%83%83%E3%83%97%E3%83%AB_Android_1.2.3&body=",
                   0),
        0U);
}

// Only Android quits on the back key, but shutdown removes the shared screenshot on both
// platforms.
TEST_F(ScreensFlow, AndroidBackKeyQuitsAndCleansTheShareCache) {
    for (const PlatformKind kind : {PlatformKind::Other, PlatformKind::Android}) {
        TearDown();
        SetUp();
        info.kind = kind;
        // The folder has to exist first, as an ofstream creates a file but not its directories.
        std::filesystem::create_directories(info.temporaryCachePath);
        const std::string shot = info.temporaryCachePath + "/screenshotR.png";
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before the app starts.
        std::ofstream(shot) << "png";
        toStartMenu();
        engine->pressBack();
        frames(1);
        EXPECT_EQ(engine->quitRequested(), kind == PlatformKind::Android);
        engine->shutdown();
        EXPECT_FALSE(std::filesystem::exists(shot));
        engine->shutdown(); // a second quit finds nothing to delete and reports nothing
    }
}

} // namespace
} // namespace qb::test
