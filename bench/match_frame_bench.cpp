/*
 * Times three pieces of the game inside the process: frames of a board with cards flipping, the
 * making and removal of a game screen, and a deal on its own. The first two set up a BenchGame
 * before their timed loop, so loading the content is not counted.
 */
#include "BenchGame.h"

#include "platform/core/Random.h"

#include <benchmark/benchmark.h>

#include <numeric>
#include <string>

namespace {

using qb::bench::BenchGame;

// The engine's share of one frame of the 36-card board while cards flip: updates, tweens, routines,
// layout and the draw list (no renderer attached).
void BM_Frame36CardsFlipping(benchmark::State& state) {
    constexpr int flipping = 6;
    BenchGame g(2);
    for (auto _ : state) {
        g.keepFlipping(flipping);
        g.engine->frame(1.0F / 60.0F);
        benchmark::DoNotOptimize(g.engine->lastDrawList().size());
    }
    // Checked after the loop so it is not timed. Six cards may be edge-on, so a 36-card board
    // passes with 30 drawn.
    if (const std::string problem = g.boardProblem(flipping); !problem.empty()) {
        state.SkipWithError(("the board is not what the frame lays out: " + problem).c_str());
    }
}
BENCHMARK(BM_Frame36CardsFlipping)->Unit(benchmark::kMicrosecond);

void BM_InstantiateGameScene2(benchmark::State& state) {
    BenchGame g(2);
    g.engine->scene().destroy(g.game);
    g.engine->frame(1.0F / 60.0F);
    for (auto _ : state) {
        qb::SceneObject* s = g.engine->instantiate("GameScene2");
        g.engine->scene().destroy(s);
        // Flushed each round because no frame runs in this loop.
        g.engine->scene().flushDestroyed();
    }
}
BENCHMARK(BM_InstantiateGameScene2)->Unit(benchmark::kMicrosecond);

void BM_Deal36(benchmark::State& state) {
    qb::Random random(1);
    // Ids 0 to 39: 40 on offer for 36 asked.
    std::vector<int> ids(40);
    std::iota(ids.begin(), ids.end(), 0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(qb::GmMng::deal(ids, 36, random));
    }
}
BENCHMARK(BM_Deal36);

} // namespace

BENCHMARK_MAIN();
