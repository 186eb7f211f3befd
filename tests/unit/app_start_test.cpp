#include "GameFixture.h"

#include "match/GmMng.h"

namespace qb::test {
namespace {

using AppStart = GameFixture;

// The app starts on its title and, with no publisher service and no ads yet, offers the start button.
TEST_F(AppStart, ReachesTheStartButton) {
    startApp();
    step(3.0);
    EXPECT_TRUE(active("LoadScene"));
    EXPECT_TRUE(active("StartButton"));
    EXPECT_FALSE(active("LoadingTextObj"));
    EXPECT_EQ(settings.getInt("recBestScr0"), 0);
}

} // namespace
} // namespace qb::test
