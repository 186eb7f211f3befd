#pragma once

#include "FakeHttpClient.h"
#include "GameFixture.h"

#include "app/GameSetup.h"
#include "match/GmMng.h"
#include "screens/LoadMng.h"
#include "shell/AppConfig.h"
#include "shell/DataMng.h"

#include "platform/core/SceneObject.h"
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <string>

namespace qb::test {

// The whole app brought to its start menu the way a player gets there: title, start button, fade.
class ScreensFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        fake.answerNormally();
        http = &fake;
    }

    // Starts the app and waits for the start button (the publisher's checks and the ad start-up).
    void toTitle(std::uint64_t seed = 1) {
        startApp(seed);
        for (int i = 0; i < 600 && !active("StartButton"); ++i) {
            frames(1);
        }
        ASSERT_TRUE(active("StartButton")) << "the start button never appeared";
        frames(1); // a button takes taps from its first started frame on
    }
    void toStartMenu(std::uint64_t seed = 1) {
        toTitle(seed);
        tap("StartButton");
        step(2.6);
    }
    // Plays the match on screen to its result by tapping every pair, as a player who knows the deal.
    void playToResult(int mode) {
        tap("ModeBtn" + std::to_string(mode));
        frames(2);
        const auto n = GmMng::CardBox.size();
        std::vector<bool> done(n, false);
        for (std::size_t i = 0; i < n; ++i) {
            if (done[i]) {
                continue;
            }
            for (std::size_t j = i + 1; j < n; ++j) {
                if (!done[j] && GmMng::CardBox[i] == GmMng::CardBox[j]) {
                    tapCard(i);
                    tapCard(j);
                    done[i] = done[j] = true;
                    step(2.0); // the turn, the blink and the lock's release
                    break;
                }
            }
        }
        step(3.0);
        closeAds();
    }
    // The interstitial after a finished game (and the app-open ad on return) cover the screen until closed.
    void closeAds() {
        step(0.2);
        if (active("AdCloseBtn")) {
            tap("AdCloseBtn");
            step(0.5);
        }
        if (engine->paused()) {
            engine->setPaused(false);
            step(0.5);
        }
        if (active("AdCloseBtn")) {
            tap("AdCloseBtn");
            step(0.5);
        }
    }
    void tapCard(std::size_t index) {
        tap((index < 10 ? "Card0" : "Card") + std::to_string(index));
        step(0.1);
    }
    [[nodiscard]] SceneObject* find(const std::string& name) const { return engine->scene().findQuiet(name); }

    FakeHttpClient fake;
};

} // namespace qb::test
