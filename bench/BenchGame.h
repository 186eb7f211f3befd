#pragma once

#include "app/GameSetup.h"
#include "match/CardMng.h"
#include "match/GmMng.h"
#include "platform/core/DrawItem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/NullAudio.h"
#include "platform/core/Platform.h"
#include "platform/core/Tween.h"
#include "platform/standins/MemorySettingsStore.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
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
        // A player in a match has left the title behind, and the publisher's start-up panels (here the
        // no-network alert, as nothing answers) are closed: neither may cover the board being measured.
        for (const char* cover : {"LoadScene", "Mibrac"}) {
            if (SceneObject* obj = engine->scene().findQuiet(cover)) {
                obj->setActive(false);
            }
        }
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

    // Empty when the last frame drew the board: every card not edge-on in a flip, and nothing drawn over
    // them that covers a fifth of the screen. Otherwise, what was wrong.
    [[nodiscard]] std::string boardProblem(int flipping) const {
        std::set<const Image*> cardPictures;
        for (const SceneObject* card : gm->Cards) {
            if (card->image != nullptr && card->image->image != nullptr) {
                cardPictures.insert(card->image->image);
            }
        }
        const std::vector<DrawItem>& items = engine->lastDrawList();
        const Camera& camera = engine->scene().camera();
        const float screen = static_cast<float>(camera.screenWidth) * static_cast<float>(camera.screenHeight);
        std::size_t cards = 0;
        for (const DrawItem& item : items) {
            const bool isCard = item.kind == DrawItem::Kind::Image && cardPictures.contains(item.image);
            if (isCard) {
                ++cards;
            } else if (cards > 0 && item.rect.w * item.rect.h > screen / 5.0F) {
                return "something of " + std::to_string(static_cast<int>(item.rect.w)) + "x" +
                       std::to_string(static_cast<int>(item.rect.h)) + " px is drawn over the cards";
            }
        }
        const std::size_t least = gm->Cards.size() - static_cast<std::size_t>(flipping);
        if (gm->Cards.empty() || cards < least) {
            return std::to_string(cards) + " of " + std::to_string(gm->Cards.size()) + " cards drawn";
        }
        return {};
    }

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
