#include "FakeHttpClient.h"
#include "GameFixture.h"
#include "app/GameSetup.h"

namespace qb::test {
namespace {

using AppStart = GameFixture;

// With the publisher's checks passing, the title ends its loading text and offers the start button; with no
// network at all it stays on the title and never offers it.
TEST_F(AppStart, StartButtonOnlyAfterThePublisherChecks) {
    FakeHttpClient server;
    server.answerNormally();
    http = &server;
    startApp();
    step(3.0);
    EXPECT_TRUE(active("LoadScene(Clone)") || active("LoadScene"));
    EXPECT_TRUE(active("StartButton"));
    EXPECT_FALSE(active("LoadingTextObj"));
    engine.reset();

    http = nullptr;
    resetGameStatics();
    startApp();
    step(3.0);
    EXPECT_FALSE(active("StartButton"));
}

} // namespace
} // namespace qb::test
