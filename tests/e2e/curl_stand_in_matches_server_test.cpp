// The built-in publisher stand-in gives the local publisher server's "normal" answers, byte for byte.
#include "PublisherServerProcess.h"

#include "app/EmbeddedPublisher.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/standins/InProcessHttpClient.h"
#include "publisher/PublisherScenario.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace qb::test {
namespace {

struct Query {
    const char* what;
    HttpFields fields; // empty: the country check's GET
};

std::shared_ptr<HttpOperation> send(HttpClient& client, const std::string& base, const Query& q) {
    if (q.fields.empty()) {
        return client.get(base + PublisherScenario::countryPath, 30);
    }
    return client.post(base + PublisherScenario::dataPath, q.fields, 30);
}

// Polls until the operation is done; the bound only ends a transfer that never would be.
bool finish(HttpClient& client, const HttpOperation& op) {
    // Sixty seconds is twice the request's own limit, so a stalled transfer should end by its
    // time-out first. The flag is read afresh after each poll, and an operation already done needs
    // none.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!op.done && std::chrono::steady_clock::now() < until) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return op.done;
}

TEST(StandInAnswers, AreTheLocalServersNormalAnswers) {
    PublisherServerProcess server;
    if (PublisherServerProcess::binary().empty()) {
        GTEST_SKIP() << "no publisher-server binary";
    }
    ASSERT_TRUE(server.start(EmbeddedPublisher::scenario));
    CurlHttpClient network;
    InProcessHttpClient standIn(
        EmbeddedPublisher::responder(std::string(QUIBBET_TEST_SOURCE_DIR) + "/content"), nullptr);
    const Query queries[] = {
        {"country", {}},
        {"common information", {{"Mode", "CommonInfo"}}},
        {"property", {{"Mode", "Property"}, {"Bundle", "jp.quibbet.app"}}},
        {"notification", {{"Mode", "Nortification"}, {"OS", "Android"}, {"Bundle", "jp.quibbet.app"}}},
        {"another app's notification",
         {{"Mode", "Nortification"}, {"OS", "Android"}, {"Bundle", "jp.other"}}},
        {"a broken query", {{"Mode", "Property"}}},
    };
    for (const auto& q : queries) {
        SCOPED_TRACE(q.what);
        const auto fromServer = send(network, server.url(), q);
        const auto fromStandIn = send(standIn, "", q);
        ASSERT_TRUE(finish(network, *fromServer));
        ASSERT_TRUE(finish(standIn, *fromStandIn));
        // The server's own success is required as well: without it, two transfers failing alike
        // would count as a match.
        EXPECT_TRUE(fromServer->ok) << fromServer->error;
        EXPECT_EQ(fromStandIn->ok, fromServer->ok);
        EXPECT_EQ(fromStandIn->status, fromServer->status);
        EXPECT_EQ(fromStandIn->body, fromServer->body);
    }
}

} // namespace
} // namespace qb::test
