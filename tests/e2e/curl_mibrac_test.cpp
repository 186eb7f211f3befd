#include "GameFixture.h"
#include "PublisherServerProcess.h"

#include "app/GameSetup.h"
#include "platform/curl/CurlHttpClient.h"
#include "publisher/Mibrac.h"
#include "shell/AppConfig.h"

#include <chrono>
#include <functional>
#include <thread>

namespace qb::test {
namespace {

// The whole app against the local publisher server over loopback, in real time.
class MibracServer : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        if (PublisherServerProcess::binary().empty()) {
            GTEST_SKIP() << "no publisher-server binary";
        }
        http = &client;
    }
    // Starts the app against the running server with every request's time-out set to `timeOut` seconds
    // (long by default: a busy machine must not turn a slow answer into a network alert).
    void startAgainst(const std::string& url, int timeOut = 30) {
        makeEngine();
        AppConfig::of(*engine).publisherServer = url;
        AppConfig::of(*engine).publisherTimeOut = timeOut;
        ASSERT_NE(engine->instantiate("Main"), nullptr);
    }
    // Frames at real-time pace until `done` holds or `seconds` of wall time have passed (a bound that only
    // ends a run that would never get there).
    bool runUntil(const std::function<bool()>& done, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            engine->frame(frameStep);
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    bool settled() { return Mibrac::mng != nullptr && !Mibrac::mng->querying(); }

    CurlHttpClient client;
    PublisherServerProcess server;
};

TEST_F(MibracServer, ScenariosEndInTheirAlert) {
    struct Case {
        const char* scenario;
        const char* panel; // null: the app goes on to the start button
    };
    const Case cases[] = {
        {"normal", nullptr},
        {"update", "AlertUpdate"},
        {"maintenance", "AlertMaintenance"},
        {"maintenance-rev", nullptr},
        {"maintenance-server", "AlertMaintenance"},
        {"news", "AlertNews"},
        {"news-empty", "AlertNews"},
        {"error-body", "AlertNetwork"},
        {"malformed", "AlertNetwork"},
        {"status500", "AlertNetwork"},
        {"short-body", "AlertNetwork"},
        {"refuse", "AlertNetwork"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        engine.reset();
        resetGameStatics();
        ASSERT_TRUE(server.start(c.scenario));
        startAgainst(server.url());
        ASSERT_TRUE(runUntil([&] { return settled(); }, 120.0));
        step(2.5);
        for (const char* p : {"AlertNetwork", "AlertUpdate", "AlertMaintenance", "AlertNews"}) {
            EXPECT_EQ(active(p), c.panel != nullptr && std::string(p) == c.panel) << p;
        }
        EXPECT_EQ(active("StartButton"), c.panel == nullptr);
        server.stop();
    }
}

TEST_F(MibracServer, NewsLinkOpensTheServersPage) {
    info.language = "en";
    ASSERT_TRUE(server.start("news-link"));
    startAgainst(server.url());
    ASSERT_TRUE(runUntil([&] { return active("CheckButton"); }, 120.0));
    frames(2); // a button takes taps from its first frame on
    EXPECT_EQ(Mibrac::mng->NewsDiscript->text, "There is news for you. This is a test notice.");
    tap("CheckButton");
    ASSERT_EQ(platform->openedUrls().size(), 1U);
    EXPECT_EQ(platform->openedUrls()[0], server.url() + "/news/");
    tap("CloseButton");
    step(2.5);
    EXPECT_TRUE(active("StartButton"));
}

TEST_F(MibracServer, StalledServerEndsInTheNoNetworkAlertWithinTheTimeOut) {
    ASSERT_TRUE(server.start("stall"));
    startAgainst(server.url(), 1);
    // Four requests of one second each give up long before the server's two-minute stall would answer.
    ASSERT_TRUE(runUntil([&] { return settled(); }, 60.0));
    EXPECT_TRUE(active("AlertNetwork"));
}

TEST_F(MibracServer, RetryAfterTheServerComesBack) {
    ASSERT_TRUE(server.start("refuse"));
    const int port = server.port();
    startAgainst(server.url());
    ASSERT_TRUE(runUntil([&] { return settled(); }, 120.0));
    ASSERT_TRUE(active("AlertNetwork"));
    frames(2);
    server.stop();
    ASSERT_TRUE(server.start("normal", port));
    tap("RetryButton");
    ASSERT_TRUE(runUntil([&] { return settled(); }, 120.0));
    step(2.5);
    EXPECT_FALSE(active("AlertNetwork"));
    EXPECT_TRUE(active("StartButton"));
}

} // namespace
} // namespace qb::test
