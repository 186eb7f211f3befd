// The app driven as the desktop host drives it: a frame only when the engine says something is due, the
// clock jumping over the waits in between. Start-up, ads and the match clock must all get along with that,
// and a title left alone must cost next to no frames.
#include "FakeHttpClient.h"
#include "GameFixture.h"

#include "match/GmMng.h"

#include <algorithm>
#include <cmath>

namespace qb::test {
namespace {

class IdleHost : public GameFixture {
  protected:
    // Returns the number of frames run.
    long idle(double seconds) {
        long count = 0;
        double left = seconds;
        while (left > 1e-9) {
            const double wait = engine->secondsUntilDue();
            if (std::isinf(wait)) {
                break; // nothing will happen without input
            }
            double dt = std::min(std::max(wait, static_cast<double>(frameStep)), left);
            left -= dt;
            while (dt > 1e-9) {
                const double stepSeconds = std::min(dt, static_cast<double>(Engine::maxFrameStep));
                engine->frame(static_cast<float>(stepSeconds));
                dt -= stepSeconds;
                ++count;
            }
        }
        return count;
    }
    FakeHttpClient server;
};

TEST_F(IdleHost, StartsUpPlaysAndSleepsOnTheTitle) {
    server.answerNormally();
    http = &server;
    startApp();
    idle(5.0);
    ASSERT_TRUE(active("StartButton")) << "the start-up stalled without frames";

    // Left alone, the title with its start button needs almost no frames.
    const long quiet = idle(60.0);
    EXPECT_LT(quiet, 30);

    tap("StartButton");
    idle(3.0);
    ASSERT_TRUE(active("ModeBtn0"));
    tap("ModeBtn0");
    idle(3.0);
    // The match clock runs on without any input.
    EXPECT_GT(GmMng::ScrTime, 2.5F);
}

} // namespace
} // namespace qb::test
