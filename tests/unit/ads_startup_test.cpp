/*
 * Walks the ad start-up from its settings through consent and the mobile-ads SDK to the mediation
 * SDK, checking the order, the places where it stops and what the player sees. startWith builds
 * the app and leaves the chain idle, DataMng::AdSetting sets it going, and startAds serves the
 * tests that want it already run. Progress needs frames, so the tests step the clock and then
 * compare recorded SDK calls, log lines and active objects. Consent decides whether ads start,
 * while the start button appears even when consent fails.
 */
#include "AdsFixture.h"

#include "platform/core/Scene.h"

namespace qb::test {
namespace {

using AdsStartUp = AdsFixture;

TEST_F(AdsStartUp, SettingsAreInPlaceBeforeTheStartUpBegins) {
    startWith({});
    const std::vector<std::pair<std::string, std::string>> metaData = {
        {"do_not_sell", "true"},
        {"is_deviceid_optout", "true"},
        {"is_child_directed", "true"},
        {MediationMetaKeys::mobileAdsChildDirected, "true"},
        {MediationMetaKeys::mobileAdsUnderAgeOfConsent, "true"},
        {MediationMetaKeys::mobileAdsMaxContentRating, "MAX_AD_CONTENT_RATING_G"},
        {MediationMetaKeys::secondNetworkAgeRestrictedUser, "true"},
    };
    EXPECT_EQ(mediation->metaData, metaData);
    EXPECT_TRUE(mobile->raiseOnMainThread);
    ASSERT_EQ(mobile->requestConfigurations.size(), 1U);
    EXPECT_EQ(mobile->requestConfigurations[0].tagForChildDirectedTreatment, ChildDirectedTreatment::True);
    EXPECT_EQ(mobile->requestConfigurations[0].maxAdContentRating, MaxAdContentRating::G);
    EXPECT_FALSE(AppOpenAdMng::mng->consentParams.tagForUnderAgeOfConsent);
    EXPECT_TRUE(mobile->calls.empty());
    EXPECT_TRUE(mediation->calls.empty());
    EXPECT_FALSE(active("StartButton"));
}

TEST_F(AdsStartUp, RunsInOrderAndOffersStartBeforeTheMediationSdkReportsBack) {
    startWith({});
    DataMng::mng->AdSetting();
    EXPECT_EQ(CmnMng::InstWaitCnt, 2);
    // The start button comes with the mobile-ads SDK, not with the mediation SDK.
    for (int i = 0; i < 120 && !active("StartButton"); ++i) {
        // Advances one frame at a time and stops at the first one with the button, so the checks
        // below see that very moment; one long step would let the mediation SDK report back first.
        // The limit of 120 frames ends the wait if the start-up stalls.
        frames(1);
    }
    ASSERT_TRUE(active("StartButton"));
    EXPECT_FALSE(active("LoadingTextObj"));
    EXPECT_FALSE(logged("SdkInitializationCompletedEvent"));
    EXPECT_EQ(mediation->initAppKey, AppConfig::of(*engine).appKey);
    EXPECT_EQ(mediation->initAdUnits,
              (std::vector<MediationAdUnit>{MediationAdUnit::Banner, MediationAdUnit::RewardedVideo,
                                            MediationAdUnit::Interstitial}));
    // The whole list is compared, so each call must appear once and in this order: both consent
    // steps come before the SDK starts, and the ad load after it.
    EXPECT_EQ(mobile->calls,
              (std::vector<std::string>{"updateConsentInfo", "loadAndShowConsentFormIfRequired", "initialize",
                                        "loadAppOpenAd"}));
    EXPECT_LT(lineOf("AppOpenAdMng Init"), lineOf("app open ad Init"));
    EXPECT_LT(lineOf("app open ad Init"), lineOf("Loading the app open ad."));

    step(2.0);
    EXPECT_EQ(mediation->calls,
              (std::vector<std::string>{"init banner,rewardedVideo,interstitial",
                                        "loadBanner smart DefaultBanner", "loadInterstitial"}));
    EXPECT_TRUE(CmnMng::mng->AdInitFlag);
    EXPECT_TRUE(active("AdBanner"));
    EXPECT_TRUE(MediationAdMng::mng->interstitialIsReady);
    EXPECT_NE(AppOpenAdMng::appOpenAd, nullptr);
}

struct ConsentCase {
    const char* name;
    bool required;
    const char* updateError;
    const char* formError;
    bool permitted;
    int answer; // 0 none, 1 agree, -1 decline
    bool adsStart;
};

class ConsentChain : public AdsFixture, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentChain, StartsAdsOnlyWithPermissionAndAlwaysOffersStart) {
    const ConsentCase& c = GetParam();
    AdStandInOptions o;
    o.consentRequired = c.required;
    o.consentUpdateError = c.updateError;
    o.consentFormError = c.formError;
    o.adsPermitted = c.permitted;
    startWith(o);
    // Drops the lines logged while the app was built, so the zero counts further down cover the
    // consent chain alone.
    log.clear();
    DataMng::mng->AdSetting();
    step(0.5);
    // answer doubles as the sign that a form is expected: FormError has consent required but
    // answer 0, because its form fails instead of opening.
    EXPECT_EQ(active("ConsentForm"), c.answer != 0);
    if (c.answer != 0) {
        EXPECT_FALSE(active("StartButton"));
        tap(c.answer > 0 ? "ConsentAgreeBtn" : "ConsentDeclineBtn");
        EXPECT_FALSE(active("ConsentForm"));
    }
    step(2.0);
    EXPECT_TRUE(active("StartButton"));
    EXPECT_EQ(called(mobile->calls, "initialize"), c.adsStart);
    EXPECT_EQ(AppOpenAdMng::mng->isInitialized, c.adsStart);
    EXPECT_EQ(called(mediation->calls, "init banner,rewardedVideo,interstitial"), c.adsStart);
    EXPECT_EQ(active("AdBanner"), c.adsStart);
    if (!c.adsStart && *c.updateError == '\0' && *c.formError == '\0') {
        // Ads not permitted: the chain stops without a word.
        EXPECT_EQ(log.errorCount(), 0);
        EXPECT_EQ(log.count("ads"), 0);
        EXPECT_EQ(log.count("Ads"), 0);
    }
    if (*c.updateError != '\0') {
        EXPECT_TRUE(logged(c.updateError));
        EXPECT_FALSE(called(mobile->calls, "loadAndShowConsentFormIfRequired"));
    }
    if (*c.formError != '\0') {
        EXPECT_TRUE(logged(c.formError));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsentChain,
    ::testing::Values(ConsentCase{"NotRequired", false, "", "", true, 0, true},
                      ConsentCase{"UpdateError", false, "Consent update failed (test)", "", true, 0, false},
                      ConsentCase{"FormError", true, "", "Consent form failed (test)", true, 0, false},
                      ConsentCase{"NotPermitted", false, "", "", false, 0, false},
                      ConsentCase{"RequiredAgreed", true, "", "", true, 1, true},
                      ConsentCase{"RequiredDeclined", true, "", "", true, -1, false}),
    [](const ::testing::TestParamInfo<ConsentCase>& i) { return std::string(i.param.name); });

TEST_F(AdsStartUp, MediationSdkThatNeverReportsBackLeavesStartButNoAds) {
    AdStandInOptions o;
    o.mediationInitCompletes = false;
    startAds(o);
    EXPECT_TRUE(active("StartButton"));
    // Nothing is ready, so the request turns into the loadInterstitial seen below. No loadBanner
    // stands in that list, because the start-up's banner waits for the SDK to report back.
    CmnMng::mng->ShowInterstitial();
    step(1.0);
    EXPECT_FALSE(active("AdBanner"));
    EXPECT_FALSE(active("AdInterstitial"));
    EXPECT_EQ(mediation->calls,
              (std::vector<std::string>{"init banner,rewardedVideo,interstitial", "loadInterstitial"}));
    EXPECT_FALSE(CmnMng::mng->AdInitFlag);
}

TEST_F(AdsStartUp, RepeatedStartUpCallsChangeNothing) {
    startAds({});
    // The start-up has already finished here. A repeat that subscribed again would make handlers
    // run twice per event, hence the subscriber counts of 1 beside the call counts.
    CmnMng::mng->InitializedAds();
    CmnMng::mng->AdInit();
    MediationAdMng::mng->Init();
    step(2.0);
    EXPECT_EQ(mediation->events().interstitialReady.size(), 1U);
    EXPECT_EQ(mediation->events().sdkInitializationCompleted.size(), 1U);
    EXPECT_EQ(mobile->appStateSubscribers(), 1U);
    EXPECT_EQ(callCount(mediation->calls, "init banner,rewardedVideo,interstitial"), 1);
    EXPECT_EQ(callCount(mediation->calls, "loadBanner smart DefaultBanner"), 1);
    EXPECT_EQ(callCount(mobile->calls, "updateConsentInfo"), 1);
    EXPECT_EQ(log.count("app open ad Init"), 1);
}

TEST_F(AdsStartUp, EarlyStartUpCallIsRefusedBeforeConsent) {
    startWith({});
    // AdSetting has not run, so there is no consent answer yet; the call must neither reach the
    // mediation SDK nor bring up the start button.
    CmnMng::mng->InitializedAds();
    step(1.0);
    EXPECT_TRUE(mediation->calls.empty());
    EXPECT_FALSE(active("StartButton"));
}

// Stand-in results arrive in the frame loop, never inside the call that caused them, even with no delay.
TEST_F(AdsStartUp, EventsAreNeverDeliveredFromInsideTheCall) {
    AdStandInOptions o;
    o.initDelay = 0.0F;
    o.loadDelay = 0.0F;
    // Holding the mediation SDK back keeps interstitialIsReady and AdInitFlag false until the
    // table's own calls, since no start-up load gets to set them first.
    o.mediationInitCompletes = false;
    startWith(o);
    DataMng::mng->AdSetting();
    // Even with zero delay the consent answer waits for a frame: had it arrived inside AdSetting,
    // loadAndShowConsentFormIfRequired would be in the list too.
    EXPECT_EQ(mobile->calls, std::vector<std::string>{"updateConsentInfo"});
    step(1.0);
    ASSERT_TRUE(AppOpenAdMng::mng->isInitialized);

    const struct {
        const char* name;
        void (*call)();
        bool (*effect)();
    } cases[] = {
        {"interstitial load", [] { MediationAdMng::mng->LoadInterstitial(); },
         [] { return MediationAdMng::mng->interstitialIsReady; }},
        {"banner load", [] { CmnMng::mng->ShowBannerAd(); }, [] { return CmnMng::mng->AdInitFlag; }},
        {"app-open load", [] { AppOpenAdMng::mng->RequestAppOpen(); },
         [] { return AppOpenAdMng::appOpenAd != nullptr; }},
    };
    for (const auto& c : cases) {
        c.call();
        // Fails if the result came from inside the call. The app-open row also needs appOpenAd to
        // be null right after RequestAppOpen, although the start-up has already requested an ad of
        // its own.
        EXPECT_FALSE(c.effect()) << c.name;
        step(0.1);
        EXPECT_TRUE(c.effect()) << c.name;
    }
}

} // namespace
} // namespace qb::test
