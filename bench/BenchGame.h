#pragma once

#include "match/CardMng.h"
#include "match/GmMng.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/MemorySettingsStore.h"
#include "platform/NullAudio.h"
#include "platform/Platform.h"
#include "platform/Tween.h"
#include "shell/GameSetup.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace qb::bench {

// The whole app with a game screen of `mode` on top, on a simulated clock.
struct BenchGame {
    MemorySettingsStore settings;
    NullAudio audio;
    Platform platform{PlatformInfo{}};
    std::unique_ptr<Engine> engine;
    SceneObject* game = nullptr;
    GmMng* gm = nullptr;

    explicit BenchGame(int mode, Renderer* renderer = nullptr) {
        Log::setEcho(false);
        resetGameStatics();
        EngineServices s;
        s.settings = &settings;
        s.audio = &audio;
        s.platform = &platform;
        s.renderer = renderer;
        engine = std::make_unique<Engine>(s, 1);
        engine->setScreenSize(720, 1280);
        registerGameComponents(engine->components());
        std::vector<std::string> errors;
        if (!engine->loadContent(std::string(QUIBBET_SOURCE_CONTENT), errors) ||
            !prepareGame(*engine, "", errors)) {
            std::fprintf(stderr, "content did not load: %s\n", errors.empty() ? "" : errors.front().c_str());
            std::abort();
        }
        engine->instantiate("Main");
        engine->frame(1.0F / 60.0F);
        GmMng::StgNo = mode;
        game = engine->instantiate("GameScene" + std::to_string(mode));
        gm = game->getComponent<GmMng>();
        engine->frame(1.0F / 60.0F);
    }
    ~BenchGame() {
        engine.reset();
        resetGameStatics();
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;
    BenchGame(BenchGame&&) = delete;
    BenchGame& operator=(BenchGame&&) = delete;

    // Keeps `count` cards flipping: each turns edge-on and back, over and over.
    void keepFlipping(int count) {
        if (engine->scene().tweens().count() > 0) {
            return;
        }
        for (int i = 0; i < count; ++i) {
            SceneObject* card = gm->Cards[static_cast<std::size_t>(i)];
            auto* c = card->getComponent<CardMng>();
            TweenSpec half = TweenSpec::scaleX(card, 0.0F, 0.4F);
            half.onComplete = [c, card] { c->startTween(TweenSpec::scaleX(card, 1.0F, 0.4F)); };
            c->startTween(half);
        }
    }
};

} // namespace qb::bench
