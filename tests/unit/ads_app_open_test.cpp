#include "AdsFixture.h"

#include "match/GmMng.h"
#include "platform/standins/ads/AdFullScreen.h"

namespace qb::test {
namespace {

using AdsAppOpen = AdsFixture;

// Leaving the app and coming back, as the window's minimise and restore do.
struct AppOpenCase {
    // Becomes the end of the test's name, so it may hold just letters, digits and underscores, and
    // must be unique.
    const char* name;
    bool initialised; // the ad start-up has run
    bool loadFails;
    bool showFails;
    double hoursAway;   // local clock moved on while away
    bool ownFullScreen; // isBackground set, as before one of the app's own interstitials
    // Whether the ad is expected on screen after the return.
    bool shows;
    const char* logLine; // expected; "" for none
};

class ReturnToApp : public AdsFixture, public ::testing::WithParamInterface<AppOpenCase> {};

TEST_P(ReturnToApp, ShowsTheAppOpenAdOnlyWhenHeldShowableAndFresh) {
    const AppOpenCase& c = GetParam();
    AdStandInOptions o;
    o.appOpenLoadFails = c.loadFails;
    o.appOpenShowFails = c.showFails;
    if (c.initialised) {
        startAds(o);
    } else {
        startWith(o);
    }
    // Set after the start-up frames, so that nothing in them can clear it before the pause under
    // test.
    AppOpenAdMng::isBackground = c.ownFullScreen;
    // Drops the start-up's lines; the exact count of two further down depends on it.
    log.clear();
    // The app's own full-screen ad pauses the app without it leaving the foreground.
    auto pause = [&](bool paused) {
        if (c.ownFullScreen) {
            AdFullScreen::pauseApp(*engine, paused);
        } else {
            engine->setPaused(paused);
        }
    };
    pause(true);
    step(0.2);
    // Moves the ad SDK's clock while the app is paused, so the held ad ages between leaving and
    // returning: 4.01 hours are 14436 s, though few frames run.
    mobile->advanceClock(c.hoursAway * 3600.0);
    pause(false);
    step(0.5);

    EXPECT_TRUE(logged("App open ad PauseNotice : True"));
    EXPECT_TRUE(logged("App open ad PauseNotice : False"));
    EXPECT_EQ(active("AdAppOpen"), c.shows);
    // The line is written before the outcome of the show is known, so it is also expected when the
    // show fails.
    EXPECT_EQ(logged("Showing app open ad."), c.shows || c.showFails);
    if (*c.logLine != '\0') {
        EXPECT_TRUE(logged(c.logLine)) << c.logLine;
    }
    if (!c.initialised) {
        // Before the SDK is ready a pause and a resume write their first line and nothing else.
        EXPECT_EQ(log.lines().size(), 2U);
    }
    if (c.ownFullScreen) {
        EXPECT_FALSE(logged("App open ad willShow"));
        EXPECT_FALSE(logged("App open ad is not ready yet."));
    }
    // Holds in each case; in OwnFullScreenAd it proves that the return used up the flag set above.
    EXPECT_FALSE(AppOpenAdMng::isBackground);
}

// Fresh and Expired differ in their input just by the hours away, 1.0 against 4.01, so together
// they pin the expiry limit between those two.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReturnToApp,
    ::testing::Values(
        AppOpenCase{"BeforeInitialisation", false, false, false, 0.0, false, false, ""},
        AppOpenCase{"Fresh", true, false, false, 1.0, false, true, "App open ad full screen content opened."},
        AppOpenCase{"Expired", true, false, false, 4.01, false, false, "App open ad is not ready yet."},
        AppOpenCase{"LoadFailed", true, true, false, 0.0, false, false, "App open ad is not ready yet."},
        AppOpenCase{"ShowFails", true, false, true, 0.0, false, false,
                    "App open ad failed to open full screen content with error : "},
        AppOpenCase{"OwnFullScreenAd", true, false, false, 0.0, true, false, ""}),
    [](const ::testing::TestParamInfo<AppOpenCase>& i) { return std::string(i.param.name); });

TEST_F(AdsAppOpen, ClosingTheAdLoadsTheNextOne) {
    startAds({});
    engine->setPaused(true);
    step(0.1);
    engine->setPaused(false);
    step(0.2);
    ASSERT_TRUE(active("AdAppOpen"));
    EXPECT_TRUE(logged("App open ad paid 1000 JPY."));
    EXPECT_TRUE(logged("App open ad recorded an impression."));
    // Kept to tell the ad just shown from the one loaded after it.
    const auto shown = AppOpenAdMng::appOpenAd;
    tap("AdCloseBtn");
    step(0.1);
    EXPECT_FALSE(active("AdAppOpen"));
    EXPECT_TRUE(logged("App open ad full screen content closed."));
    EXPECT_TRUE(logged("Destroying app open ad."));
    EXPECT_FALSE(AppOpenAdMng::mng->willShow);
    // Gives the next load time to finish; the ad held afterwards must be a different one.
    step(1.0);
    ASSERT_NE(AppOpenAdMng::appOpenAd, nullptr);
    EXPECT_NE(AppOpenAdMng::appOpenAd, shown);
    // One load from the start-up and one after the close.
    EXPECT_EQ(callCount(mobile->calls, "loadAppOpenAd"), 2);
}

TEST_F(AdsAppOpen, PlaceholderOwnPauseAndResumeRefuseNothing) {
    startAds({});
    engine->setPaused(true);
    step(0.1);
    engine->setPaused(false);
    step(0.3);
    ASSERT_TRUE(active("AdAppOpen"));
    const long opened = lineOf("App open ad full screen content opened.");
    const long refused = lineOf("App open ad is not ready yet.");
    // The foreground notice of the return may ask a second time, but before the ad is up.
    EXPECT_LT(refused, opened);
    // From here on the log shows just what closing the ad causes.
    log.clear();
    tap("AdCloseBtn");
    step(0.5);
    EXPECT_TRUE(logged("App open ad PauseNotice : False"));
    EXPECT_FALSE(logged("App open ad is not ready yet."));
    // Closing the ad resumes the app, yet that must not be reported as a return to the foreground.
    EXPECT_FALSE(logged("App State changed to : "));
    EXPECT_FALSE(active("AdAppOpen"));
}

TEST_F(AdsAppOpen, AdThatFailedToOpenStaysHeldForTheNextReturn) {
    AdStandInOptions o;
    o.appOpenShowFails = true;
    startAds(o);
    const auto held = AppOpenAdMng::appOpenAd;
    engine->setPaused(true);
    step(0.1);
    engine->setPaused(false);
    step(0.3);
    EXPECT_FALSE(AppOpenAdMng::mng->willShow);
    // The failed ad is neither dropped nor replaced, which lets the second return below show it.
    EXPECT_EQ(AppOpenAdMng::appOpenAd, held);
    mobile->options().appOpenShowFails = false;
    engine->setPaused(true);
    step(0.1);
    engine->setPaused(false);
    step(0.3);
    EXPECT_TRUE(active("AdAppOpen"));
}

TEST_F(AdsAppOpen, InterstitialPauseDoesNotBringAnAppOpenAd) {
    startAds({});
    CmnMng::mng->ShowInterstitial();
    step(0.2);
    ASSERT_TRUE(active("AdInterstitial"));
    tap("AdCloseBtn");
    step(0.5);
    EXPECT_FALSE(active("AdAppOpen"));
    // The interstitial pauses the engine without a change of app state, unlike the setPaused calls
    // below, which log one.
    EXPECT_FALSE(logged("App State changed to : "));
    EXPECT_FALSE(AppOpenAdMng::isBackground);
    // Leaving from the start screen afterwards still brings one.
    engine->setPaused(true);
    step(0.1);
    engine->setPaused(false);
    step(0.3);
    EXPECT_TRUE(active("AdAppOpen"));
    EXPECT_TRUE(logged("App State changed to : Foreground"));
}

TEST_F(AdsAppOpen, LeavingDuringAnInterstitialBringsNoAppOpenAdOverIt) {
    startAds({});
    CmnMng::mng->ShowInterstitial();
    step(0.2);
    ASSERT_TRUE(active("AdInterstitial"));
    // The player leaves the app while the interstitial is up and comes back to it.
    engine->setPaused(true);
    step(0.1);
    engine->setPaused(false);
    step(0.5);
    // Proves that the return was noticed, so the missing app-open ad is a refusal and not a lost
    // notification.
    EXPECT_TRUE(logged("App State changed to : Foreground"));
    EXPECT_FALSE(active("AdAppOpen"));
    // One close takes the player back to the game.
    tap("AdCloseBtn");
    step(0.5);
    EXPECT_FALSE(active("AdInterstitial"));
    EXPECT_FALSE(active("AdAppOpen"));
    EXPECT_FALSE(AppOpenAdMng::isBackground);
}

TEST_F(AdsAppOpen, MatchUnderTheAdStandsStillUntilItCloses) {
    startAds({});
    // Chosen before the game screen is created, so the match starts in the mode that belongs to
    // GameScene0.
    GmMng::StgNo = 0;
    ASSERT_NE(engine->instantiate("GameScene0"), nullptr);
    step(3.0);
    ASSERT_TRUE(GmMng::startFlag);
    engine->setPaused(true);
    step(0.1);
    engine->setPaused(false);
    step(0.3);
    ASSERT_TRUE(active("AdAppOpen"));
    // Read once the ad is up, so the frames before it do not count.
    const float underTheAd = GmMng::ScrTime;
    // Runs 600 frames under the ad; the match time must not move in any of them.
    step(10.0);
    EXPECT_FLOAT_EQ(GmMng::ScrTime, underTheAd);
    tap("AdCloseBtn");
    step(1.0);
    EXPECT_FALSE(active("AdAppOpen"));
    EXPECT_GT(GmMng::ScrTime, underTheAd + 0.5F);
    // About one second has passed since the close. The upper bound would catch a match that made
    // up for the ten seconds under the ad, the lower one a match that stayed stopped.
    EXPECT_LT(GmMng::ScrTime, underTheAd + 1.5F);
}

// Calls the notification directly, without a pause, to test the flag alone. The foreground call
// clears it and shows nothing; the background call that follows is logged but shows nothing
// either.
TEST_F(AdsAppOpen, ForegroundNotificationWhileBackgroundFlagIsSetOnlyClearsIt) {
    startAds({});
    AppOpenAdMng::isBackground = true;
    AppOpenAdMng::mng->OnAppStateChanged(AppState::Foreground);
    EXPECT_FALSE(AppOpenAdMng::isBackground);
    EXPECT_FALSE(logged("Showing app open ad."));
    AppOpenAdMng::mng->OnAppStateChanged(AppState::Background);
    EXPECT_TRUE(logged("App State changed to : Background"));
    EXPECT_FALSE(logged("Showing app open ad."));
}

} // namespace
} // namespace qb::test
