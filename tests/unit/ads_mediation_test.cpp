#include "AdsFixture.h"

#include "app/GameSetup.h"
#include "platform/core/Scene.h"

namespace qb::test {
namespace {

using AdsMediation = AdsFixture;

struct BannerCase {
    const char* name;
    const char* placement;
    bool fails;
    const char* loadType; // after the load
    const char* logLine;  // "" for none
    bool flagSet;         // AdInitFlag
    bool shown;
};

class BannerLoads : public AdsFixture, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerLoads, OnlyTheBottomBannerReachesTheCommonManager) {
    const BannerCase& c = GetParam();
    AdStandInOptions o;
    o.mediationInitCompletes = false; // no banner of the start-up's own
    o.bannerLoadFails = c.fails;
    startAds(o);
    // A marker that no row uses as a placement: the Square row expects it to survive, which shows
    // that an unrecognised name leaves loadType untouched.
    MediationAdMng::mng->loadType = "before";
    MediationAdMng::mng->LoadBanner(c.placement);
    step(1.0);
    EXPECT_EQ(MediationAdMng::mng->loadType, c.loadType);
    EXPECT_EQ(CmnMng::mng->AdInitFlag, c.flagSet);
    EXPECT_EQ(active("AdBanner"), c.shown);
    if (*c.logLine != '\0') {
        EXPECT_TRUE(logged(c.logLine));
    } else {
        EXPECT_FALSE(logged("BannerAd"));
        EXPECT_EQ(mediation->calls.size(), 1U); // the SDK start only
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BannerLoads,
    ::testing::Values(
        BannerCase{"Banner", "DefaultBanner", false, "DefaultBanner", "BannerAdLoadedEvent: ", true, true},
        BannerCase{"BannerFails", "DefaultBanner", true, "DefaultBanner", "BannerAdLoadFailedEvent: ", true,
                   false},
        BannerCase{"Rectangle", "Rectangle", false, "Rectangle", "BannerAdLoadedEvent: ", false, true},
        BannerCase{"RectangleFails", "Rectangle", true, "Rectangle", "BannerAdLoadFailedEvent: ", false,
                   false},
        BannerCase{"OtherName", "Square", false, "before", "", false, false}),
    [](const ::testing::TestParamInfo<BannerCase>& i) { return std::string(i.param.name); });

TEST_F(AdsMediation, BannerSitsAtTheBottomOfEveryScreenSize) {
    for (const auto& size : {std::pair{720, 1280}, std::pair{1080, 2340}}) {
        // The managers' static pointers and flags outlive an engine, so they are reset before the
        // next one is built; otherwise the second screen size could start with state from the
        // first.
        resetGameStatics();
        makeEngine();
        engine->setScreenSize(size.first, size.second);
        ASSERT_NE(engine->instantiate("Main"), nullptr);
        frames(2);
        DataMng::mng->AdSetting();
        step(2.0);
        const SceneObject* banner = engine->scene().findActive("AdBanner");
        ASSERT_NE(banner, nullptr);
        const PixelRect r = engine->scene().screenRect(*banner);
        // y grows downwards, so y + h is the banner's lower edge: for 720x1280 it must lie within
        // a pixel of 1280, and the width within a pixel of 720.
        EXPECT_NEAR(r.y + r.h, static_cast<float>(size.second), 1.0F) << size.second;
        EXPECT_NEAR(r.w, static_cast<float>(size.first), 1.0F) << size.first;
    }
}

TEST_F(AdsMediation, ShownInterstitialPausesWithoutArmingAppOpenAndReloadsOnClose) {
    startAds({});
    ASSERT_TRUE(MediationAdMng::mng->interstitialIsReady);
    CmnMng::mng->ShowInterstitial();
    // No frame has run yet, so the request itself must set the flag, ahead of the pause notice
    // that the opening ad causes.
    EXPECT_TRUE(AppOpenAdMng::isBackground);
    step(0.2);
    ASSERT_TRUE(active("AdInterstitial"));
    EXPECT_TRUE(logged("App open ad PauseNotice : True"));
    EXPECT_TRUE(logged("InterstitialAdOpenedEvent: "));
    // The pause notice did arrive, but the game's own ad caused it; if that armed willShow,
    // closing the interstitial could bring up an app-open ad straight after.
    EXPECT_FALSE(AppOpenAdMng::mng->willShow);
    EXPECT_FALSE(logged("App open ad willShow"));

    tap("AdCloseBtn");
    step(0.1);
    EXPECT_FALSE(active("AdInterstitial"));
    EXPECT_TRUE(logged("App open ad PauseNotice : False"));
    EXPECT_FALSE(AppOpenAdMng::isBackground);
    EXPECT_TRUE(logged("InterstitialAdClosedEvent: "));
    EXPECT_FALSE(logged("Showing app open ad."));
    // One load comes from the start-up and one from the close, so the next ad is fetched without a
    // new request.
    EXPECT_EQ(callCount(mediation->calls, "loadInterstitial"), 2);
    // The ready flag survives the show; the next request asks the SDK to show straight away.
    EXPECT_TRUE(MediationAdMng::mng->interstitialIsReady);
    CmnMng::mng->ShowInterstitial();
    step(0.1);
    EXPECT_EQ(callCount(mediation->calls, "showInterstitial DefaultInterstitial"), 2);
}

struct InterstitialCase {
    const char* name;
    bool loadFails;
    bool showFails;
    bool shows;
    int loads; // interstitial loads asked of the SDK after the request
    bool readyAfter;
    const char* logLine;
};

class InterstitialRequests : public AdsFixture, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialRequests, ResultScreenRequestGivesOneShowOrOneLoad) {
    const InterstitialCase& c = GetParam();
    AdStandInOptions o;
    o.interstitialLoadFails = c.loadFails;
    o.interstitialShowFails = c.showFails;
    startAds(o);
    CmnMng::mng->ShowInterstitial();
    step(1.0);
    EXPECT_EQ(active("AdInterstitial"), c.shows);
    // The start-up's own load is included: Ready stays at 1 because the request shows the loaded
    // ad, while LoadFailed reaches 2 because the request finds nothing ready and loads again.
    EXPECT_EQ(callCount(mediation->calls, "loadInterstitial"), c.loads);
    EXPECT_EQ(MediationAdMng::mng->interstitialIsReady, c.readyAfter);
    EXPECT_EQ(AppOpenAdMng::isBackground, c.shows);
    EXPECT_TRUE(logged(c.logLine));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialRequests,
    ::testing::Values(
        InterstitialCase{"Ready", false, false, true, 1, true, "InterstitialAdOpenedEvent: "},
        InterstitialCase{"LoadFailed", true, false, false, 2, false, "InterstitialAdLoadFailedEvent: "},
        InterstitialCase{"ShowFails", false, true, false, 1, true, "InterstitialAdShowFailedEvent: "}),
    [](const ::testing::TestParamInfo<InterstitialCase>& i) { return std::string(i.param.name); });

TEST_F(AdsMediation, RequestAfterAFailedLoadShowsNothingAndTheNextOneShows) {
    AdStandInOptions o;
    o.interstitialLoadFails = true;
    startAds(o);
    // The start-up load has already failed by now, so this change affects later loads alone. The
    // first request then goes into a load that succeeds, setting the ready flag without opening an
    // ad, and the second request shows it.
    mediation->options().interstitialLoadFails = false;
    CmnMng::mng->ShowInterstitial();
    step(1.0);
    EXPECT_FALSE(active("AdInterstitial"));
    EXPECT_TRUE(MediationAdMng::mng->interstitialIsReady);
    CmnMng::mng->ShowInterstitial();
    step(0.2);
    EXPECT_TRUE(active("AdInterstitial"));
}

struct RewardCase {
    const char* name;
    // Seconds between seeing the video open and tapping its close button: 1.5 earns the reward,
    // 0.2 does not.
    double watched;
    bool rewarded;
};

class RewardedVideo : public AdsFixture, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardedVideo, GrantsItsRewardOnlyWhenWatched) {
    const RewardCase& c = GetParam();
    startAds({});
    EXPECT_TRUE(CmnMng::RewardVideoIsReady);
    MediationAdMng::mng->ShowRewardedVideo();
    EXPECT_TRUE(AppOpenAdMng::isBackground);
    step(0.1);
    ASSERT_TRUE(active("AdRewardedVideo"));
    EXPECT_FALSE(CmnMng::RewardVideoIsReady);
    step(c.watched);
    tap("AdCloseBtn");
    step(0.1);
    EXPECT_TRUE(logged("RewardedVideoAdClosedEvent: "));
    EXPECT_EQ(MediationAdMng::mng->rewardGetFlag, c.rewarded);
    EXPECT_EQ(logged("RewardedVideoAdRewardedEvent: stand-in rewarded video / DefaultRewardedVideo"),
              c.rewarded);
    EXPECT_FALSE(AppOpenAdMng::isBackground);
    step(1.0);
    EXPECT_TRUE(CmnMng::RewardVideoIsReady);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedVideo,
                         ::testing::Values(RewardCase{"Watched", 1.5, true},
                                           RewardCase{"ClosedEarly", 0.2, false}),
                         [](const ::testing::TestParamInfo<RewardCase>& i) {
                             return std::string(i.param.name);
                         });

TEST_F(AdsMediation, RewardedShowFailureClearsTheBackgroundFlag) {
    AdStandInOptions o;
    o.rewardedShowFails = true;
    startAds(o);
    MediationAdMng::mng->ShowRewardedVideo();
    // Raised before the SDK has answered. With no ad opened there is no close event to lower the
    // flag, so the failed show has to do it.
    EXPECT_TRUE(AppOpenAdMng::isBackground);
    step(0.1);
    EXPECT_TRUE(logged("RewardedVideoAdShowFailedEvent: "));
    EXPECT_FALSE(AppOpenAdMng::isBackground);
    EXPECT_FALSE(active("AdRewardedVideo"));
}

} // namespace
} // namespace qb::test
