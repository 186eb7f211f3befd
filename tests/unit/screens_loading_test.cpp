// The loading screen shows that it is at work while the start-up queries run, and stands still under an
// alert, which waits for the player.
#include "FakeHttpClient.h"
#include "GameFixture.h"
#include "platform/core/HttpClient.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qb::test {
namespace {

// A server that never answers: every request stays in flight.
class StalledHttp final : public HttpClient {
  public:
    std::shared_ptr<HttpOperation> get(const std::string& /*url*/, int /*timeoutSeconds*/) override {
        return keep();
    }
    std::shared_ptr<HttpOperation> post(const std::string& /*url*/, const HttpFields& /*fields*/,
                                        int /*timeoutSeconds*/) override {
        return keep();
    }
    void poll() override {}
    [[nodiscard]] bool busy() const override { return true; }

  private:
    std::shared_ptr<HttpOperation> keep() { return ops_.emplace_back(std::make_shared<HttpOperation>()); }
    std::vector<std::shared_ptr<HttpOperation>> ops_;
};

class LoadingScreen : public GameFixture {
  protected:
    [[nodiscard]] std::string loadingText() const {
        const SceneObject* o = engine->scene().findQuiet("LoadingTextObj");
        return o != nullptr && o->activeInHierarchy() && o->text != nullptr ? o->text->text : "";
    }
    // The texts the loading line shows over `seconds`, one frame at a time.
    std::vector<std::string> textsOver(double seconds) {
        std::vector<std::string> seen;
        for (int i = 0; i < static_cast<int>(std::lround(seconds / frameStep)); ++i) {
            frames(1);
            if (seen.empty() || seen.back() != loadingText()) {
                seen.push_back(loadingText());
            }
        }
        return seen;
    }
};

TEST_F(LoadingScreen, DotsCountWhileTheServerIsSlowAndAskForTheirFrames) {
    StalledHttp stalled;
    http = &stalled;
    info.language = "ja";
    startApp();
    step(0.2);
    ASSERT_FALSE(loadingText().empty());
    const std::vector<std::string> seen = textsOver(2.5);
    const std::string base = "よみこみちゅう";
    const std::set<std::string> distinct(seen.begin(), seen.end());
    EXPECT_EQ(distinct, (std::set<std::string>{base, base + ".", base + "..", base + "..."}));
    EXPECT_GE(seen.size(), 5U) << "the dots go round, not only once";
    // The next dot is a frame the host must draw even with nothing else due.
    EXPECT_TRUE(std::isfinite(engine->scene().frameDueAt()));
}

TEST_F(LoadingScreen, DotsStandStillUnderTheNoNetworkAlert) {
    FakeHttpClient refused; // no answers: every query fails, ending in the no-network alert
    http = &refused;
    startApp();
    step(3.0);
    ASSERT_TRUE(active("AlertObj"));
    EXPECT_EQ(textsOver(2.0).size(), 1U);
    // Nothing to show, so no frame is asked for: the host can sleep until the player answers.
    EXPECT_FALSE(std::isfinite(engine->scene().frameDueAt()));
}

} // namespace
} // namespace qb::test
