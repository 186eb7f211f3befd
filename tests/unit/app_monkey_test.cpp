// A monkey over the whole app: random taps on whatever can be tapped, taps anywhere, the back key, pauses and
// resumes, on every platform, checking after every frame what must always hold: one of each screen at most,
// one board at most, the process lock never held for long, at most two cards open, and a best time that never
// rises. QUIBBET_MONKEY_SEEDS (how many seeds per platform, default 2) and QUIBBET_MONKEY_STEPS (actions
// per seed, default 1000) make longer runs; QUIBBET_MONKEY_SEED runs that one seed only.
#include "FakeHttpClient.h"
#include "GameFixture.h"

#include "app/GameSetup.h"
#include "match/CardMng.h"
#include "match/GmMng.h"
#include "platform/core/Scene.h"
#include "shell/CmnMng.h"

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace qb::test {
namespace {

long fromEnvironment(const char* name, long fallback) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') {
        return fallback;
    }
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return end != nullptr && *end == '\0' && n > 0 ? n : fallback;
}

// Game time (it stands still under a full-screen ad and while the app is away) the lock may be held: a
// pair takes about a second to resolve, a clear two seconds to reach the result screen.
constexpr double longestLock = 8.0;
const char* const boards[] = {"GameScene0(Clone)", "GameScene1(Clone)", "GameScene2(Clone)"};

class AppMonkey : public GameFixture {
  protected:
    // Runs one monkey; returns "" or what went wrong, with the actions that led there.
    std::string run(PlatformKind kind, std::uint64_t seed, long steps) {
        rng_.seed(seed);
        info.kind = kind;
        info.language = rng_() % 2 == 0 ? "ja" : "en";
        settings.clear();
        fake.answerNormally();
        http = &fake;
        bestSeen_.clear();
        recent_.clear();
        starts_ = 0;
        restart();
        for (long step = 0; step < steps && failure_.empty(); ++step) {
            act(step);
        }
        totalFrames += engine->frameCount();
        std::ostringstream out;
        if (!failure_.empty()) {
            out << platformName(kind) << ", seed " << seed << ": " << failure_ << "\n  last actions:";
            for (const auto& a : recent_) {
                out << "\n    " << a;
            }
        }
        return out.str();
    }

    // What the runs went through, for the figures printed at the end.
    long totalFrames = 0;
    long results = 0;
    std::map<std::string, int> visited;

  private:
    void note(const std::string& action) {
        recent_.push_back(action);
        if (recent_.size() > 25) {
            recent_.pop_front();
        }
    }

    // A fresh start over the same stored records, as after the app was closed.
    void restart() {
        if (engine) {
            totalFrames += engine->frameCount();
            engine->shutdown();
        }
        engine.reset();
        resetGameStatics();
        ++starts_;
        makeEngine(rng_());
        ASSERT_NE(engine->instantiate("Main"), nullptr);
        lockedSince_ = -1.0;
        note("start #" + std::to_string(starts_));
    }

    // Every active object a tap would reach, front-most first or not: the monkey does not care.
    void tappable(const SceneObject& o, std::vector<const SceneObject*>& out) const {
        if (!o.activeSelf() || o.destroyRequested()) {
            return;
        }
        if (o.collider && o.collider->enabled) {
            out.push_back(&o);
        }
        for (const auto& c : o.children()) {
            tappable(*c, out);
        }
    }

    void act(long step) {
        if (engine->quitRequested()) {
            restart();
            return;
        }
        const unsigned roll = rng_() % 100;
        Scene& scene = engine->scene();
        std::vector<CardMng*> faceDown;
        collectFaceDown(scene.root(), faceDown);
        const std::string mode = "ModeBtn" + std::to_string(rng_() % 3);
        if (faceDown.empty() && roll < 15 && scene.findActive(mode) != nullptr) {
            // Someone who wants to play now and then picks a game.
            note("tap " + mode);
            tapObject(*scene.findActive(mode));
            return;
        }
        if (roll < 93 && !faceDown.empty()) {
            // A player who remembers: the card that pairs with the open one, or two that pair (now and then
            // two that do not); while a pair is being resolved, a look at the board.
            if (CmnMng::processFlag) {
                note("watch");
                for (int i = 0; i < 30 && failure_.empty(); ++i) {
                    frame();
                }
                return;
            }
            const bool pair = rng_() % 4 != 0;
            std::vector<std::pair<const SceneObject*, const SceneObject*>> choices;
            for (std::size_t i = 0; i < faceDown.size(); ++i) {
                if (GmMng::OpenCnt == 1) {
                    if ((faceDown[i]->No == GmMng::OpenNo[0]) == pair) {
                        choices.emplace_back(&faceDown[i]->gameObject(), nullptr);
                    }
                    continue;
                }
                for (std::size_t j = i + 1; j < faceDown.size(); ++j) {
                    if ((faceDown[i]->No == faceDown[j]->No) == pair) {
                        choices.emplace_back(&faceDown[i]->gameObject(), &faceDown[j]->gameObject());
                    }
                }
            }
            if (!choices.empty()) {
                const auto [first, second] = choices[rng_() % choices.size()];
                note(std::string(pair ? "pair " : "miss ") + first->name +
                     (second != nullptr ? " " + second->name : ""));
                tapObject(*first);
                if (second != nullptr) {
                    tapObject(*second);
                }
                return;
            }
        } else if (roll < 70) {
            std::vector<const SceneObject*> targets;
            tappable(scene.root(), targets);
            if (!targets.empty()) {
                const SceneObject& t = *targets[rng_() % targets.size()];
                const PixelRect r = scene.colliderRect(t);
                note("tap " + t.name);
                engine->tapAt(r.x + r.w * 0.5F, r.y + r.h * 0.5F);
                frame();
            }
        } else if (roll < 76) {
            const auto x = static_cast<float>(rng_() % 720);
            const auto y = static_cast<float>(rng_() % 1280);
            note("tap at " + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
            engine->tapAt(x, y);
            frame();
        } else if (roll < 82) {
            note("back");
            engine->pressBack();
            frame();
        } else if (roll < 86) {
            // Away for up to a minute: no frames, then one frame that sees the whole gap.
            const float away = static_cast<float>(rng_() % 600) / 10.0F;
            note("pause for " + std::to_string(away) + " s");
            engine->setPaused(true);
            engine->setPaused(false);
            frame(away);
        } else if (roll < 87 && step > 0) {
            // Now and then the network goes away or comes back.
            const bool down = fake.answers.contains("country");
            note(down ? "network down" : "network up");
            if (down) {
                fake.answers.clear();
            } else {
                fake.answerNormally();
            }
        } else {
            const int count = 1 + static_cast<int>(rng_() % (roll < 97 ? 30 : 300));
            note("wait " + std::to_string(count) + " frames");
            for (int i = 0; i < count && failure_.empty() && !engine->quitRequested(); ++i) {
                frame();
            }
        }
    }

    static void collectFaceDown(const SceneObject& o, std::vector<CardMng*>& out) {
        if (!o.activeSelf() || o.destroyRequested()) {
            return;
        }
        if (auto* card = o.getComponent<CardMng>();
            card != nullptr && !card->faceUp() && o.collider && o.collider->enabled) {
            out.push_back(card);
        }
        for (const auto& c : o.children()) {
            collectFaceDown(*c, out);
        }
    }

    void tapObject(const SceneObject& o) {
        const PixelRect r = engine->scene().colliderRect(o);
        engine->tapAt(r.x + r.w * 0.5F, r.y + r.h * 0.5F);
        frame();
    }

    void frame(float dt = frameStep) {
        engine->frame(dt);
        check();
    }

    void check() {
        if (!failure_.empty()) {
            return;
        }
        std::map<std::string, int> screens;
        count(engine->scene().root(), screens);
        int boardCount = 0;
        for (const char* b : boards) {
            boardCount += screens[b];
        }
        const bool result = screens["ResultScene(Clone)"] > 0;
        results += result && !resultShown_ ? 1 : 0;
        resultShown_ = result;
        for (const auto& [name, n] : screens) {
            visited[name] += n > 0 ? 1 : 0;
            if (n > 1) {
                failure_ = std::to_string(n) + " screens " + name;
                return;
            }
        }
        if (boardCount > 1) {
            failure_ = std::to_string(boardCount) + " boards at once";
            return;
        }
        const double now = engine->time();
        if (!CmnMng::processFlag) {
            lockedSince_ = -1.0;
        } else if (lockedSince_ < 0.0) {
            lockedSince_ = now;
        } else if (now - lockedSince_ > longestLock) {
            failure_ = "the process lock held for " + std::to_string(now - lockedSince_) + " s";
            return;
        }
        if (GmMng::OpenCnt < 0 || GmMng::OpenCnt > 2) {
            failure_ = "open-card count " + std::to_string(GmMng::OpenCnt);
            return;
        }
        for (const char* key : {"recBestScr0", "recBestScr1"}) {
            if (!settings.hasKey(key)) {
                continue;
            }
            const float best = settings.getFloat(key);
            const auto seen = bestSeen_.find(key);
            if (seen != bestSeen_.end() && best > seen->second) {
                failure_ = std::string(key) + " rose from " + std::to_string(seen->second) + " to " +
                           std::to_string(best);
                return;
            }
            bestSeen_[key] = best;
        }
    }

    // Screens alive by name: the clones of templates.
    static void count(const SceneObject& o, std::map<std::string, int>& screens) {
        if (o.destroyRequested()) {
            return;
        }
        if (o.name.size() > 7 && o.name.compare(o.name.size() - 7, 7, "(Clone)") == 0) {
            ++screens[o.name];
        }
        for (const auto& c : o.children()) {
            count(*c, screens);
        }
    }

    FakeHttpClient fake;
    std::mt19937_64 rng_;
    std::map<std::string, float> bestSeen_;
    std::deque<std::string> recent_;
    std::string failure_;
    double lockedSince_ = -1.0;
    bool resultShown_ = false;
    int starts_ = 0;
};

TEST_F(AppMonkey, EveryPlatformKeepsItsInvariants) {
    const long seeds = fromEnvironment("QUIBBET_MONKEY_SEEDS", 2);
    const long steps = fromEnvironment("QUIBBET_MONKEY_STEPS", 1000);
    const long only = fromEnvironment("QUIBBET_MONKEY_SEED", 0);
    for (const PlatformKind kind : {PlatformKind::Android, PlatformKind::IPhone, PlatformKind::Other}) {
        for (long s = 1; s <= (only > 0 ? 1 : seeds); ++s) {
            const auto seed = static_cast<std::uint64_t>(only > 0 ? only : s);
            const std::string failure = run(kind, seed, steps);
            ASSERT_TRUE(failure.empty()) << failure << "\n(rerun: QUIBBET_MONKEY_SEED=" << seed << ")";
        }
    }
    std::cout << "monkey: " << totalFrames << " frames, " << results << " result screens; frames per screen:";
    for (const auto& [name, frames] : visited) {
        std::cout << " " << name << " " << frames;
    }
    std::cout << "\n";
}

} // namespace
} // namespace qb::test
