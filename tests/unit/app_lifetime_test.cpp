// What holds a part of another object (a music player, a manager waiting for an SDK's answer) survives that
// object's destruction, whichever way content brings it about. Under the sanitizer build each of these
// tests catches the use of freed memory itself.
#include "AdsFixture.h"

#include "match/GmMng.h"
#include "platform/core/AudioPlayer.h"
#include "platform/core/TemplateLibrary.h"

namespace qb::test {
namespace {

using Lifetime = AdsFixture;

TEST_F(Lifetime, ASecondDataMngNeitherTakesNorStrandsTheMusic) {
    startWith(AdStandInOptions{});
    AudioPlayer* music = DataMng::mainBgm;
    ASSERT_NE(music, nullptr);
    std::vector<std::string> errors;
    const Template* extra = engine->templates().loadText(
        "ExtraData",
        R"({"nodes":[{"path":"","audio":{"clip":"sounds/bgm"},"components":[{"type":"DataMng"}]}]})",
        engine->contentDir(), engine->images(), engine->components(), errors);
    ASSERT_NE(extra, nullptr) << (errors.empty() ? "" : errors.front());
    SceneObject* screen = engine->instantiate(extra);
    frames(1);
    engine->scene().destroy(screen);
    frames(1);
    EXPECT_EQ(DataMng::mainBgm, music);
    EXPECT_TRUE(logged("A second DataMng"));

    // A result screen's end restarts the music it reaches.
    music->stop();
    GmMng::StgNo = 2;
    SceneObject* result = engine->instantiate("ResultScene");
    frames(1);
    engine->scene().destroy(result);
    frames(1);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(Lifetime, DestroyedMusicIsReachedNoMore) {
    startWith(AdStandInOptions{});
    ASSERT_NE(DataMng::mng, nullptr);
    engine->scene().destroy(&DataMng::mng->gameObject());
    frames(1);
    EXPECT_EQ(DataMng::mainBgm, nullptr);
    EXPECT_EQ(DataMng::mainBgmObj, nullptr);
    GmMng::StgNo = 2;
    SceneObject* result = engine->instantiate("ResultScene");
    frames(1);
    engine->scene().destroy(result);
    frames(1);
}

TEST_F(Lifetime, ConsentAnswerAfterItsManagerIsGoneIsDropped) {
    startWith(AdStandInOptions{});
    DataMng::mng->AdSetting();
    ASSERT_TRUE(called(mobile->calls, "updateConsentInfo"));
    engine->scene().destroy(&AppOpenAdMng::mng->gameObject());
    frames(1);
    step(1.0);
    EXPECT_FALSE(called(mobile->calls, "loadAndShowConsentFormIfRequired"));
}

TEST_F(Lifetime, AppOpenAdClosedAfterItsManagerIsGoneIsDropped) {
    startAds(AdStandInOptions{});
    engine->setPaused(true);
    step(0.2);
    engine->setPaused(false);
    step(0.5);
    ASSERT_TRUE(active("AdAppOpen"));
    engine->scene().destroy(&AppOpenAdMng::mng->gameObject());
    frames(1);
    log.clear();
    tap("AdCloseBtn");
    step(1.0);
    EXPECT_FALSE(active("AdAppOpen"));
    EXPECT_FALSE(logged("App open ad full screen content closed."));
    EXPECT_FALSE(logged("Loading the app open ad."));
}

} // namespace
} // namespace qb::test
