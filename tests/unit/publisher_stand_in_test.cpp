// The built-in stand-in for the publisher's information server: a run with no publisher address plays.
#include "FakeHttpClient.h"
#include "GameFixture.h"

#include "app/EmbeddedPublisher.h"
#include "platform/standins/InProcessHttpClient.h"
#include "publisher/Mibrac.h"
#include "shell/AppConfig.h"

#include <algorithm>
#include <string>

namespace qb::test {
namespace {

const std::string content = std::string(QUIBBET_TEST_SOURCE_DIR) + "/content";
// Matched as a substring of a log line, so text before or after it in the line does not matter.
constexpr const char* announcement = "No publisher address is configured: a built-in stand-in answers";

using StandIn = GameFixture;

TEST_F(StandIn, WithNoAddressTheStartUpReachesTheStartButtonAndSaysSoOnce) {
    FakeHttpClient network;
    InProcessHttpClient client(EmbeddedPublisher::responder(content), &network);
    http = &client;
    startApp();
    ASSERT_TRUE(AppConfig::of(*engine).publisherServer.empty()) << "the shipped configuration names a server";
    step(10.0);
    EXPECT_TRUE(active("StartButton"));
    ASSERT_NE(Mibrac::mng, nullptr);
    EXPECT_FALSE(Mibrac::mng->NonNetworkFlag);
    // The scenario's answers arrived: its tablet model and its new screen size.
    EXPECT_NE(std::find(Mibrac::iPadModelList.begin(), Mibrac::iPadModelList.end(), "iPad13"),
              Mibrac::iPadModelList.end());
    // The message's front() is evaluated only when the expectation fails, that is, when there is a
    // request to name.
    EXPECT_TRUE(network.requests.empty()) << network.requests.front().url;
    // A second run of the queries (as "Retry" does) is answered without saying it again.
    Mibrac::mng->Init();
    step(2.0);
    // Counts over the whole log, the first start-up included, so 1 means that the second round of
    // queries added no line.
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) { return l.find(announcement) != std::string::npos; }),
              1);
}

// Each row gets a fresh network and client, so the request count belongs to that row alone. The
// method matters as well as the path: the data page answers a POST but is "Not Found" for a GET.
TEST_F(StandIn, OnlyRequestsWithoutAHostAreAnsweredInside) {
    struct Case {
        const char* method;
        const char* url;
        bool inside;
        bool ok;
        const char* body; // the start of the answer
    };
    const Case cases[] = {
        {"GET", "/appli/ipcheck_v2.php", true, true, "JP"},
        {"POST", "/appli/AppProperty/mysql_GetData.php", true, true, R"([{"Kind":"iPadModel")"},
        {"GET", "/appli/AppProperty/mysql_GetData.php", true, false, "Not Found"},
        {"GET", "/no/such/page", true, false, "Not Found"},
        {"GET", "https://info.example.test/appli/ipcheck_v2.php", false, true, ""},
        {"POST", "http://127.0.0.1:9/appli/AppProperty/mysql_GetData.php", false, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.url);
        FakeHttpClient network;
        // Canned empty successes for the two rows that name a host; without a host the request
        // must not get this far.
        network.answers["country"] = {true, ""};
        network.answers["CommonInfo"] = {true, ""};
        InProcessHttpClient client(EmbeddedPublisher::responder(content), &network);
        const auto op = std::string(c.method) == "GET" ? client.get(c.url, 60)
                                                       : client.post(c.url, {{"Mode", "CommonInfo"}}, 60);
        // Like a transfer over the network, an answer arrives from poll(), never from the request itself.
        EXPECT_FALSE(op->done);
        // Checked before the first poll: a request that names a host is handed to the network at
        // once, not when its answer is collected.
        EXPECT_EQ(network.requests.size(), c.inside ? 0U : 1U);
        client.poll();
        client.poll();
        ASSERT_TRUE(op->done);
        EXPECT_EQ(op->ok, c.ok) << op->error;
        // rfind with position 0 can match only at the very start, which makes this a starts-with
        // test. An empty expected body matches any answer, so the rows with a host rest on ok and
        // on the request count.
        EXPECT_EQ(op->body.rfind(c.body, 0), 0U) << op->body;
    }
}

TEST_F(StandIn, WithoutItsDataEveryQueryFailsIntoTheNoNetworkAlert) {
    // The folder is not created here, and the null second argument leaves no network to fall back
    // on, so the queries have nowhere to get an answer.
    InProcessHttpClient client(EmbeddedPublisher::responder(tempDir + "/no-content"), nullptr);
    http = &client;
    startApp();
    step(5.0);
    EXPECT_TRUE(Mibrac::mng->NonNetworkFlag);
    EXPECT_TRUE(active("AlertNetwork"));
    EXPECT_TRUE(
        logged("the built-in stand-in has no answers: cannot open " + tempDir + "/no-content/publisher"));
}

} // namespace
} // namespace qb::test
