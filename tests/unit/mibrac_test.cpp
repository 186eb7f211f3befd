/*
 * Plays the start-up exchange with the publisher's server against a fake client, and the alert,
 * review and tracking dialogs around it. The protocol tests pass bodies straight to the parser.
 * The flow tests start from a full set of normal answers, replace the one they are about, set
 * platform, language and stored values, and only then start the app; afterwards they read the
 * scene, the log, the settings and the opened addresses. The service and its lists are static, so
 * tests with several rows call restart between them.
 */
#include "FakeHttpClient.h"
#include "GameFixture.h"

#include "app/GameSetup.h"
#include "platform/core/FixedWallClock.h"
#include "platform/standins/DesktopReviewService.h"
#include "platform/standins/DesktopTrackingService.h"
#include "publisher/MbProtocol.h"
#include "publisher/Mibrac.h"
#include "shell/AppConfig.h"
#include "shell/DataMng.h"

namespace qb::test {
namespace {

TEST(MbProtocolTest, VersionComparison) {
    struct Case {
        const char* app;
        const char* server;
        bool update;
    };
    // Parts compare as numbers, so 1.0.3 is older than 1.0.10 although "3" sorts after "10" as
    // text. When the shared parts are equal, a longer server version asks for no update (1.2
    // against 1.2.1), and neither does an empty or non-numeric one.
    const Case cases[] = {
        {"1.0.3", "1.0.10", true}, {"1.2.9", "1.10.0", true}, {"2.0.0", "1.9.9", false},
        {"1.2", "1.2.1", false},   {"1.0.0", "1.0.0", false}, {"1.0.0", "1.0", false},
        {"1.0.0", "1.x.0", false}, {"1.0.0", "", false},      {"1.0.0", "1.0.1", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MbProtocol::needsUpdate(c.app, c.server), c.update) << c.app << " vs " << c.server;
    }
}

TEST(MbProtocolTest, BrokenAnswersAreRejected) {
    // Each body breaks one thing: nothing at all, an object instead of a list, an entry that is no
    // object, a missing Kind, one number where a size needs two, a size that is not numeric, and a
    // null Data.
    const char* commonInfo[] = {"",
                                "{}",
                                "[1]",
                                R"([{"Data":"iPad8"}])",
                                R"([{"Kind":"iPhoneSize","Data":"640"}])",
                                R"([{"Kind":"iPhoneSize","Data":"a,b"}])",
                                R"([{"Kind":"iPadModel","Data":null}])"};
    for (const char* body : commonInfo) {
        EXPECT_FALSE(MbProtocol::readCommonInfo(body)) << body;
    }
    // One bad field rejects the whole answer, even if the rest is sound. Maintenance has to be a
    // spelling of true or false, and a version has to be a string of numbers: both the bare 1 and
    // "1.a" fail.
    const char* property[] = {"not json",
                              R"({"Bundle":"All"})",
                              R"([{"Bundle":"All","Maintenance":"Yes"}])",
                              R"([{"Bundle":"x","AndroidVer":1}])",
                              R"([{"Bundle":"x","AndroidVer":"1.a"}])",
                              R"([{"Bundle":"x","AndroidKesta":true}])"};
    for (const char* body : property) {
        EXPECT_FALSE(MbProtocol::readProperty(body, "Android")) << body;
    }
    const char* notification[] = {"", "nul", R"([{"DiscriptEN":3}])", R"([{"LinkURL":5}])", R"("text")"};
    for (const char* body : notification) {
        EXPECT_FALSE(MbProtocol::readNotification(body, false)) << body;
    }
    // An entry of an unknown kind is skipped, even without Data, and does not spoil the entries
    // beside it.
    const auto ok =
        MbProtocol::readCommonInfo(R"([{"Kind":"iPhoneSize","Data":"640,960"},{"Kind":"Other"}])");
    ASSERT_TRUE(ok);
    ASSERT_EQ(ok->iPhoneSizes.size(), 1U);
    EXPECT_EQ(ok->iPhoneSizes[0].first, 640.0F);
}

TEST(MbProtocolTest, HourDifferenceAcrossMidnight) {
    constexpr long long utcHour = 3600;
    // The result is the local hour of day minus the UTC hour of day, so it jumps when the two fall
    // on different dates. At 20:00 UTC and +9 the local hour is 5, and 5 - 20 = -15. At 01:00 and
    // -5 it is 20, and 20 - 1 = 19.
    EXPECT_EQ(MbProtocol::hourDifference(3 * utcHour, 9 * 3600), 9);
    EXPECT_EQ(MbProtocol::hourDifference(20 * utcHour, 9 * 3600), -15);
    EXPECT_EQ(MbProtocol::hourDifference(20 * utcHour, 0), 0);
    EXPECT_EQ(MbProtocol::hourDifference(1 * utcHour, -5 * 3600), 19);
}

class MibracFlow : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        fake.answerNormally();
        // Has to be set before start(), which builds the app with this client; a test without a
        // network sets it to null in the same place.
        http = &fake;
    }
    void start() {
        // The first second is enough for the whole chain of requests and the choice of an alert.
        // The start button comes later, so tests that wait for it step further.
        startApp();
        step(1.0);
    }
    // A fresh app for the next row of a table.
    void restart() {
        // Only the engine and the game's statics are renewed. Settings, device info and the fake's
        // answers stay as the last row left them, so a row that depends on them has to set them
        // again.
        engine.reset();
        resetGameStatics();
    }
    // Works only after an app has been started. A reference kept across restart() would point to
    // the old service, so fetch it anew each time.
    Mibrac& service() { return *Mibrac::mng; }
    FakeHttpClient fake;
};

TEST_F(MibracFlow, NormalAnswersGoOnToTheStartButton) {
    info.language = "ja";
    start();
    step(2.0);
    EXPECT_TRUE(active("StartButton"));
    EXPECT_FALSE(active("Canvas"));
    EXPECT_FALSE(service().boxCollider->collider->enabled);
    EXPECT_TRUE(logged("country_code: JP"));
    EXPECT_TRUE(logged("Notification is null"));
    EXPECT_EQ(DataMng::Area, "JP");
    ASSERT_EQ(fake.requests.size(), 4U);
    // The notification request is the last of the four, so index 3 is the one to look at.
    EXPECT_EQ(fake.requests[3].fields,
              (HttpFields{{"Mode", "Nortification"}, {"OS", "Android"}, {"Bundle", "jp.quibbet.app"}}));
    // A first start stores 5 as the number of plays until a review is due.
    EXPECT_EQ(settings.getInt("recReviewPlayCnt"), 5);
    // Every request gives up after a minute.
    for (const auto& r : fake.requests) {
        EXPECT_EQ(r.timeoutSeconds, 60) << r.url;
    }
}

// Which panel the start-up ends in, for answers of every kind.
TEST_F(MibracFlow, AnswersSelectTheAlert) {
    struct Case {
        const char* name = nullptr;
        const char* key = nullptr;
        FakeHttpClient::Answer answer;
        const char* panel = nullptr; // null: the app goes on
    };
    const std::string appRow = R"({"Bundle":"jp.quibbet.app","AndroidVer":"1.0.0","Maintenance":"True"})";
    // A failed country request is harmless, while a failure in any of the other three ends in the
    // network alert, also when the transfer succeeded but the body contains "Error" or is no JSON.
    // For maintenance the later row wins: "False" for All followed by "True" for the app shows the
    // alert, the reverse order does not. An update comes before maintenance, and an empty news
    // list still opens the news panel.
    const Case cases[] = {
        {"country fails", "country", {false, ""}, nullptr},
        {"common info fails", "CommonInfo", {false, ""}, "AlertNetwork"},
        {"common info empty", "CommonInfo", {true, ""}, "AlertNetwork"},
        {"property Error", "Property", {true, "Error: Bundle is missing"}, "AlertNetwork"},
        {"property not JSON", "Property", {true, "<html>"}, "AlertNetwork"},
        {"notification Error", "Nortification", {true, "Error"}, "AlertNetwork"},
        {"long Error page", "CommonInfo", {true, "<p>Error</p>" + std::string(600, 'x')}, "AlertNetwork"},
        {"notification not JSON", "Nortification", {true, "{oops"}, "AlertNetwork"},
        {"update", "Property", {true, R"([{"Bundle":"x","AndroidVer":"1.0.10"}])"}, "AlertUpdate"},
        {"update beats maintenance",
         "Property",
         {true, R"([{"Bundle":"All","Maintenance":"true"},{"Bundle":"x","AndroidVer":"2.0"}])"},
         "AlertUpdate"},
        {"maintenance, server row first",
         "Property",
         {true, R"([{"Bundle":"All","Maintenance":"False"},)" + appRow + "]"},
         "AlertMaintenance"},
        {"no maintenance, server row last",
         "Property",
         {true, "[" + appRow + R"(,{"Bundle":"All","Maintenance":"FALSE"}])"},
         nullptr},
        {"news", "Nortification", {true, R"([{"DiscriptJP":"j","DiscriptEN":"e"}])"}, "AlertNews"},
        {"empty news", "Nortification", {true, "[]"}, "AlertNews"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // The fake outlives restart(), so the last row's answer has to go before this row's is
        // laid over the normal set.
        fake.answers.clear();
        fake.answerNormally();
        fake.answers[c.key] = c.answer;
        start();
        step(1.0);
        for (const char* p : {"AlertNetwork", "AlertUpdate", "AlertMaintenance", "AlertNews"}) {
            // Checks all four panels in each row, so a second panel open beside the expected one
            // fails too.
            EXPECT_EQ(active(p), c.panel != nullptr && std::string(p) == c.panel) << p;
        }
        EXPECT_EQ(active("StartButton"), c.panel == nullptr);
        // Rows whose transfer failed have no server message to quote and are left out.
        if (c.answer.ok && c.answer.body.find("Error") != std::string::npos) {
            // The server's own message, as far as a log line quotes outside data.
            EXPECT_TRUE(logged("Failed: " + Log::excerpt(c.answer.body)));
        }
        if (c.panel != nullptr) {
            // The collider is on while a panel shows; the test with normal answers checks that it
            // is off once the app goes on.
            EXPECT_TRUE(service().boxCollider->collider->enabled);
        }
    }
}

TEST_F(MibracFlow, NoClientShowsTheEnglishNoNetworkAlert) {
    info.language = "en";
    // Must come before start(), since the app takes its client when it is built.
    http = nullptr;
    start();
    EXPECT_TRUE(active("AlertNetwork"));
    EXPECT_EQ(engine->scene().findActive("NetworkIndex")->text->text, "No Network Connection");
    EXPECT_EQ(engine->scene().findActive("NetworkDiscript")->text->text,
              "Can't connect to the server.\nPlease check your internet connection and retry.");
    EXPECT_EQ(engine->scene().findActive("RetryButton")->text->text, "Retry");
    EXPECT_FALSE(active("StartButton"));
}

// Every text of every panel, on a device in another language and on a Japanese one.
TEST_F(MibracFlow, AlertTextsFollowTheDeviceLanguage) {
    struct Text {
        const char* object;
        const char* english;
    };
    // Compared letter by letter, including line breaks and the blank at the end of AttDiscript, so
    // a changed wording in the app has to be changed here as well.
    const Text texts[] = {
        {"NetworkIndex", "No Network Connection"},
        {"NetworkDiscript", "Can't connect to the server.\nPlease check your internet connection and retry."},
        {"RetryButton", "Retry"},
        {"MaintenanceIndex", "Maintenance"},
        {"MaintenanceDiscript",
         "We are currently performing maintenance.\nFor maintenance period and details,\n"
         "Please check on our official Twitter account."},
        {"TwitterButton", "Official Twitter"},
        {"UpdateIndex", "New Version Available"},
        {"UpdateDiscript",
         "The latest version has been published in the store\nPlease update from the store"},
        {"StoreButton", "Update Now"},
        {"NewsIndex", "Nortification"},
        {"CheckButton", "Check More"},
        {"CloseButton", "Close"},
        {"AttIndex", "Tracking is Turned OFF"},
        {"AttDiscript",
         "Not be able to display appropriate Ads because tracking is turned off.\nPlease turn on "
         "toggle button and allow tracking,\nto display appropriate Ads for you. "},
        {"AttCaution", "* If do not allow, inappropriate Ads may be displayed."},
        {"AllowButton", "Allow Now"},
        {"WhileButton", "Do Not Display For While"},
        {"NotAllowButton", "Do Not Now"},
    };
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        restart();
        info.language = language;
        start();
        const bool english = std::string(language) != "ja";
        for (const auto& t : texts) {
            // These panels are hidden after a normal start, so the lookup must also find objects
            // that are not active.
            const SceneObject* o = engine->scene().findQuiet(t.object);
            ASSERT_NE(o, nullptr) << t.object;
            ASSERT_NE(o->text, nullptr) << t.object;
            if (english) {
                EXPECT_EQ(o->text->text, t.english) << t.object;
            } else {
                // For Japanese this proves only that the English text was replaced, not what it
                // was replaced with.
                EXPECT_NE(o->text->text, t.english) << t.object;
            }
        }
        // The app's name is the layout's in every language.
        EXPECT_EQ(engine->scene().findQuiet("AttAppName")->text->text, "Quibbet");
    }
}

TEST_F(MibracFlow, MaintenanceButtonOpensTheSocialPageAndTheAlertStays) {
    fake.answers["Property"] = {true, R"([{"Bundle":"All","Maintenance":"True"}])"};
    start();
    ASSERT_TRUE(active("AlertMaintenance"));
    tap("TwitterButton");
    ASSERT_EQ(platform->openedUrls().size(), 1U);
    EXPECT_EQ(platform->openedUrls()[0], AppConfig::of(*engine).socialPage);
    step(1.0);
    // Opening the page does not end the maintenance: the panel stays and the app does not go on.
    EXPECT_TRUE(active("AlertMaintenance"));
    EXPECT_FALSE(active("StartButton"));
}

TEST_F(MibracFlow, RetryRunsTheChainAgainOnce) {
    fake.answers.clear();
    start();
    ASSERT_TRUE(active("AlertNetwork"));
    // The chain does not stop at the first failure: the last request is still sent, and the alert
    // comes after it.
    EXPECT_EQ(fake.count("Nortification"), 1);
    fake.answerNormally();
    tap("RetryButton");
    // No time passes between the two taps, so the second one meets a running retry. The country
    // count of 2 below, one from the start and one from the retry, shows that it was ignored.
    tap("RetryButton");
    // The panel stays until the new answers are in, so a retry does not leave the screen bare.
    EXPECT_TRUE(active("AlertNetwork"));
    step(1.0);
    EXPECT_EQ(fake.count("country"), 2);
    EXPECT_FALSE(active("AlertNetwork"));
    EXPECT_FALSE(active("Canvas"));
    step(2.0);
    EXPECT_TRUE(active("StartButton"));
}

TEST_F(MibracFlow, RetryEndingInAnotherAlertReplacesTheNoNetworkPanel) {
    fake.answers.erase("CommonInfo");
    start();
    ASSERT_TRUE(active("AlertNetwork"));
    fake.answerNormally();
    fake.answers["Property"] = {true, R"([{"Bundle":"All","Maintenance":"True"}])"};
    tap("RetryButton");
    step(1.0);
    EXPECT_FALSE(active("AlertNetwork"));
    EXPECT_TRUE(active("AlertMaintenance"));
    // Maintenance is kept across a retry even when the next answer's app row says otherwise.
    fake.answers["CommonInfo"] = {false, ""};
    fake.answers["Property"] = {true, R"([{"Bundle":"x","AndroidVer":"1.0.0","Maintenance":"False"}])"};
    // Opens the no-network panel by hand, because the current alert is the maintenance one and the
    // test needs the retry button.
    service().ShowAlertModal("NonNetwork");
    step(0.1);
    tap("RetryButton");
    step(1.0);
    EXPECT_TRUE(Mibrac::MaintenanceFlag);
}

TEST_F(MibracFlow, NewsButtonsAndClose) {
    info.language = "en";
    fake.answers["Nortification"] = {
        true, R"([{"DiscriptJP":"j","DiscriptEN":"A longer notice that wraps onto )"
              R"(several lines of the box, so that it grows.","LinkURL":"https://x.example/n"}])"};
    start();
    ASSERT_TRUE(active("AlertNews"));
    EXPECT_TRUE(active("CheckButton"));
    EXPECT_TRUE(active("CloseButton"));
    EXPECT_EQ(engine->scene().findActive("CheckButton")->text->text, "Check More");
    // Following the link leaves the news open, so the close button can still be tapped afterwards.
    tap("CheckButton");
    ASSERT_EQ(platform->openedUrls().size(), 1U);
    EXPECT_EQ(platform->openedUrls()[0], "https://x.example/n");
    tap("CloseButton");
    // Closing takes two steps: the panel itself goes at once, while AlertObj and the canvas are
    // still there and disappear within the next quarter of a second. Only then does the start-up
    // go on to the start button.
    EXPECT_FALSE(active("AlertNews"));
    EXPECT_TRUE(active("AlertObj"));
    step(0.25);
    EXPECT_FALSE(active("AlertObj"));
    EXPECT_FALSE(active("Canvas"));
    step(2.0);
    EXPECT_TRUE(active("StartButton"));
}

TEST_F(MibracFlow, NewsWithoutLinkShowsOnlyClose) {
    fake.answers["Nortification"] = {true, R"([{"DiscriptJP":"みじかい"}])"};
    start();
    EXPECT_TRUE(active("AlertNews"));
    // Without a LinkURL there is no address to open, so the button for it stays hidden.
    EXPECT_FALSE(active("CheckButton"));
    EXPECT_TRUE(active("CloseButton"));
}

TEST_F(MibracFlow, LinksOpenOnlyWebAddresses) {
    fake.answers["Property"] = {true, R"([{"Bundle":"x","AndroidID":"jp.a b&c","AndroidVer":"9.0.0"}])"};
    start();
    ASSERT_TRUE(active("AlertUpdate"));
    tap("StoreButton");
    ASSERT_EQ(platform->openedUrls().size(), 1U);
    // The id from the server is percent-encoded: the blank becomes %20 and the ampersand %26, so
    // it stays one value and cannot add a parameter to the address.
    EXPECT_EQ(platform->openedUrls()[0], "https://store.example.invalid/store/apps/details?id=jp.a%20b%26c");
    // Neither a script nor a file address may reach the platform, so the count of opened addresses
    // stays at the one from the store button.
    service().LinkURL = "javascript:alert(1)";
    service().ButtonControl("Check");
    service().LinkURL = "file:///etc/passwd";
    service().ButtonControl("Check");
    EXPECT_EQ(platform->openedUrls().size(), 1U);
}

TEST_F(MibracFlow, CountryFallsBackOnTheTimeZone) {
    struct Case {
        const char* body;
        int offsetHours;
        long long utcHour;
        const char* area;
    };
    // A two-letter answer is taken as it is. "JPN" has three letters and an empty body none, so
    // the hour difference decides: +9 at 03:00 UTC gives 9 and at 20:00 gives -15, and both mean
    // JP. A difference of 0 says nothing and leaves the earlier value.
    const Case cases[] = {{"US", 0, 3, "US"}, {"JPN", 9, 3, "JP"}, {"", 9, 20, "JP"}, {"", 0, 3, "earlier"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        restart();
        DataMng::Area = "earlier";
        fake.answers["country"] = {true, c.body};
        info.timeZoneOffsetSeconds = c.offsetHours * 3600;
        makeEngine();
        // The clock has to be in place before Main is created, since the start-up reads it; this
        // is why the row does not use start().
        engine->provide<WallClock>(std::make_shared<FixedWallClock>(c.utcHour * 3600));
        engine->instantiate("Main");
        step(1.0);
        EXPECT_EQ(DataMng::Area, c.area);
    }
}

TEST_F(MibracFlow, CommonInfoExtendsTheListsWithoutDuplicates) {
    // iPad8 and 1170,2532 are already in the built-in lists; iPad99 and 640,960 are new and go to
    // the end.
    fake.answers["CommonInfo"] = {
        true, R"([{"Kind":"iPadModel","Data":"iPad8"},{"Kind":"iPadModel","Data":"iPad99"},
        {"Kind":"iPhoneSize","Data":"1170,2532"},{"Kind":"iPhoneSize","Data":"640,960"}])"};
    start();
    EXPECT_EQ(Mibrac::iPadModelList, (std::vector<std::string>{"iPad8", "iPad13", "iPad14", "iPad99"}));
    EXPECT_EQ(Mibrac::iPhoneList.size(), 8U);
    EXPECT_EQ(Mibrac::iPhoneList.back(), (std::pair<float, float>{640.0F, 960.0F}));
    // The lists are static, so the same answer arrives a second time at lists that already hold
    // its entries, and their sizes must not change.
    service().ButtonControl("Retry");
    step(1.0);
    EXPECT_EQ(Mibrac::iPadModelList.size(), 4U);
    EXPECT_EQ(Mibrac::iPhoneList.size(), 8U);
}

TEST_F(MibracFlow, StoredReviewCountIsKept) {
    settings.setInt("recReviewPlayCnt", 3);
    start();
    EXPECT_EQ(settings.getInt("recReviewPlayCnt"), 3);
    EXPECT_EQ(settings.getInt("recReviewCnt"), 1);
}

TEST_F(MibracFlow, ReviewCountsDownAndGrowsAfterEachCompletedFlow) {
    info.kind = PlatformKind::Android;
    start();
    auto review = std::make_shared<DesktopReviewService>();
    // Replaces the service after the start, which takes effect because the review is requested
    // only later.
    engine->provide<ReviewService>(review);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        service().RequestReview();
        seen.push_back(settings.getInt("recReviewPlayCnt"));
    }
    // Each call counts down from the initial 5 and shows nothing until 1 is reached.
    EXPECT_EQ(seen, (std::vector<int>{4, 3, 2, 1}));
    // With the count at 1 this call opens the dialog. The count is renewed only when the flow
    // completes, first to 5 and after the second flow to 20.
    service().RequestReview();
    step(0.1);
    ASSERT_TRUE(active("Star4"));
    tap("Star4");
    step(1.0);
    EXPECT_FALSE(active("Star4"));
    EXPECT_EQ(settings.getInt("setReviewCnt"), 1);
    EXPECT_EQ(settings.getInt("recReviewPlayCnt"), 5);

    settings.setInt("recReviewPlayCnt", 1);
    service().RequestReview();
    step(0.1);
    // Putting the review off completes the flow just as a rating does, so the review count grows
    // to 2.
    tap("LaterButton");
    step(0.1);
    EXPECT_EQ(settings.getInt("setReviewCnt"), 2);
    EXPECT_EQ(settings.getInt("recReviewPlayCnt"), 20);
}

// The store's review flow exists on Android only; elsewhere a due review asks for nothing and stays due.
TEST_F(MibracFlow, ReviewFlowRunsOnlyOnAndroid) {
    for (const PlatformKind kind : {PlatformKind::Android, PlatformKind::IPhone, PlatformKind::Other}) {
        SCOPED_TRACE(platformName(kind));
        restart();
        // The stored counters outlive restart(), so each platform begins with empty settings.
        settings.clear();
        info.kind = kind;
        start();
        auto review = std::make_shared<DesktopReviewService>();
        engine->provide<ReviewService>(review);
        settings.setInt("recReviewPlayCnt", 1);
        service().RequestReview();
        step(0.1);
        const bool android = kind == PlatformKind::Android;
        EXPECT_EQ(review->requests, android ? 1 : 0);
        EXPECT_EQ(active("Star4"), android);
        // The count stays at 1 on Android as well, because the dialog is open but not yet
        // answered.
        EXPECT_EQ(settings.getInt("recReviewPlayCnt"), 1);
    }
}

TEST_F(MibracFlow, FailedReviewFlowsChangeNothing) {
    info.kind = PlatformKind::Android;
    start();
    auto review = std::make_shared<DesktopReviewService>();
    // The first attempt fails at the request and never reaches the launch. The second gets past
    // the request and fails at the launch, hence one launch and two requests in the end.
    review->requestErrors = {ReviewService::NetworkUnavailable};
    review->launchErrors = {ReviewService::InternalError};
    engine->provide<ReviewService>(review);
    settings.setInt("recReviewPlayCnt", 1);
    service().RequestReview();
    step(0.1);
    EXPECT_TRUE(logged("NetworkUnavailable"));
    service().RequestReview();
    step(0.1);
    EXPECT_TRUE(logged("InternalError"));
    // A failed flow keeps the count at 1, so the next call tries again.
    EXPECT_EQ(settings.getInt("recReviewPlayCnt"), 1);
    EXPECT_FALSE(settings.hasKey("setReviewCnt"));
    EXPECT_EQ(review->launches, 1);

    settings.setInt("recReviewPlayCnt", 0);
    service().RequestReview();
    // A count of 0 is not a due review: it goes on to -1 and no third request is made.
    EXPECT_EQ(settings.getInt("recReviewPlayCnt"), -1);
    EXPECT_EQ(review->requests, 2);
}

TEST_F(MibracFlow, TrackingCheck) {
    struct Case {
        PlatformKind kind;
        const char* extend; // null: absent
        int count;
        bool shows;
        int stored;
    };
    // On the iPhone the alert is due at a count of 5, or at 10 once recAttExtend is "True". A call
    // that comes too early adds one (9 becomes 10), and a call that shows the alert sets the count
    // back to 1. An absent key waits for 5 like "False". On Android nothing is counted.
    const Case cases[] = {
        {PlatformKind::IPhone, "False", 5, true, 1},   {PlatformKind::IPhone, "True", 9, false, 10},
        {PlatformKind::IPhone, "True", 10, true, 1},   {PlatformKind::IPhone, nullptr, 4, false, 5},
        {PlatformKind::Android, "False", 5, false, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        restart();
        // Settings outlive restart(), and the row with a null extend needs the key to be absent,
        // not left over from the row before.
        settings.deleteKey("recAttExtend");
        if (c.extend != nullptr) {
            settings.setString("recAttExtend", c.extend);
        }
        settings.setInt("recAttCnt", c.count);
        info.kind = c.kind;
        start();
        auto tracking = std::make_shared<DesktopTrackingService>();
        tracking->current = TrackingStatus::Denied;
        engine->provide<TrackingService>(tracking);
        service().CheckATT();
        step(0.1);
        EXPECT_EQ(active("AlertAtt"), c.shows);
        EXPECT_EQ(settings.getInt("recAttCnt"), c.stored);
        if (c.shows) {
            EXPECT_EQ(settings.getString("recAttExtend"), "False");
            tap("WhileButton");
            // Showing the alert sets the key to "False", and this button turns it to "True", so
            // the next alert waits for the longer count.
            EXPECT_EQ(settings.getString("recAttExtend"), "True");
            EXPECT_FALSE(active("AlertAtt"));
            step(0.3);
            EXPECT_FALSE(active("Canvas"));
        }
    }
}

TEST_F(MibracFlow, TrackingRequestLogsAndContinuesOnlyWhereAvailable) {
    info.kind = PlatformKind::IPhone;
    start();
    auto tracking = std::make_shared<DesktopTrackingService>();
    tracking->answer = TrackingStatus::Denied;
    engine->provide<TrackingService>(tracking);
    service().RequestATT();
    EXPECT_TRUE(logged("status: DENIED"));

    restart();
    info.kind = PlatformKind::Android;
    start();
    auto android = std::make_shared<DesktopTrackingService>();
    engine->provide<TrackingService>(android);
    // Even with a tracking service provided, neither call may ask it or open the alert on Android.
    service().RequestATT();
    service().CheckATT();
    EXPECT_EQ(android->requests, 0);
    EXPECT_FALSE(active("AlertAtt"));
}

} // namespace
} // namespace qb::test
