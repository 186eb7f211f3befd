#pragma once

#include "GameFixture.h"

#include "match/CardMng.h"
#include "match/GmMng.h"
#include "shell/CmnMng.h"
#include "shell/DataMng.h"

#include <string>
#include <vector>

namespace qb::test {

// The app with a game screen of one mode on top, created directly (as the start screen's mode button does).
class MatchFixture : public GameFixture {
  protected:
    void startMatch(int mode, std::uint64_t seed = 7) {
        startApp(seed);
        frames(1);
        GmMng::StgNo = mode;
        game = engine->instantiate("GameScene" + std::to_string(mode));
        ASSERT_NE(game, nullptr);
        gm = game->getComponent<GmMng>();
        ASSERT_NE(gm, nullptr);
        clearTheWay();
        frames(1);
    }

    // The title has faded and no alert is up: nothing outside the game screen takes taps.
    void clearTheWay() {
        std::vector<SceneObject*> stack{&engine->scene().root()};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (o == game) {
                continue;
            }
            if (o->collider) {
                o->collider->enabled = false;
            }
            for (const auto& c : o->children()) {
                stack.push_back(c.get());
            }
        }
    }

    [[nodiscard]] CardMng* card(int i) const {
        return gm->Cards[static_cast<std::size_t>(i)]->getComponent<CardMng>();
    }
    [[nodiscard]] std::string cardName(int i) const { return gm->Cards[static_cast<std::size_t>(i)]->name; }
    [[nodiscard]] bool faceDown(int i) const {
        const SceneObject* o = gm->Cards[static_cast<std::size_t>(i)];
        return o->collider->enabled;
    }
    // Board positions of two face-down cards with the same face, and of two with different faces.
    [[nodiscard]] std::pair<int, int> pairAt() const {
        const auto n = static_cast<int>(GmMng::CardBox.size());
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                if (faceDown(i) && faceDown(j) &&
                    GmMng::CardBox[static_cast<std::size_t>(i)] ==
                        GmMng::CardBox[static_cast<std::size_t>(j)]) {
                    return {i, j};
                }
            }
        }
        return {-1, -1};
    }
    [[nodiscard]] std::pair<int, int> missAt() const {
        const auto n = static_cast<int>(GmMng::CardBox.size());
        for (int i = 0; i < n; ++i) {
            for (int j = i + 1; j < n; ++j) {
                if (faceDown(i) && faceDown(j) &&
                    GmMng::CardBox[static_cast<std::size_t>(i)] !=
                        GmMng::CardBox[static_cast<std::size_t>(j)]) {
                    return {i, j};
                }
            }
        }
        return {-1, -1};
    }
    // Seconds from the start of the frame that handles the next tap (the attempt's "0 s") until `done`.
    template <class Pred> double secondsUntil(double t0, Pred done, double limit = 10.0) {
        while (!done() && engine->time() - t0 < limit) {
            engine->frame(frameStep);
        }
        return engine->time() - t0;
    }
    void tapCard(int i) { tap(cardName(i)); }
    // Finds `count` pairs, one attempt after the other, each resolved before the next.
    void findPairs(int count) {
        for (int k = 0; k < count; ++k) {
            const auto [a, b] = pairAt();
            tapCard(a);
            tapCard(b);
            step(2.2);
        }
    }

    SceneObject* game = nullptr;
    GmMng* gm = nullptr;
};

} // namespace qb::test
