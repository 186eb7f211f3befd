#include "BenchGame.h"

#include "platform/sdl/SdlRenderer.h"

#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using qb::bench::BenchGame;

// A whole frame of the 36-card board while 6 cards flip, drawn by the software renderer at the screen size
// given by the arguments (a common phone and a tall one).
constexpr int flipping = 6;
void BM_Frame36CardsFlippingDrawn(benchmark::State& state) {
    const auto width = static_cast<int>(state.range(0));
    const auto height = static_cast<int>(state.range(1));
    IMG_Init(IMG_INIT_PNG);
    qb::SdlRenderer renderer(width, height, std::string(QUIBBET_SOURCE_CONTENT) + "/fonts/MTLmr3m.ttf");
    if (!renderer.ok()) {
        state.SkipWithError("no software renderer");
        return;
    }
    BenchGame g(2, &renderer);
    g.engine->setScreenSize(width, height);
    g.keepFlipping(flipping);
    // QUIBBET_BENCH_CAPTURE=PREFIX writes the measured board to PREFIX-WxH.png for a look.
    if (const char* capture = std::getenv("QUIBBET_BENCH_CAPTURE")) {
        g.engine->requestCapture(std::string(capture) + "-" + std::to_string(width) + "x" +
                                 std::to_string(height) + ".png");
    }
    g.engine->frame(1.0F / 60.0F); // pictures decoded once, as in the app
    if (const std::string problem = g.boardProblem(flipping); !problem.empty()) {
        state.SkipWithError(("the board is not what is drawn: " + problem).c_str());
        return;
    }
    for (auto _ : state) {
        g.keepFlipping(flipping);
        g.engine->frame(1.0F / 60.0F);
    }
    if (const std::string problem = g.boardProblem(flipping); !problem.empty()) {
        state.SkipWithError(("the board is not what is drawn: " + problem).c_str());
    }
}
BENCHMARK(BM_Frame36CardsFlippingDrawn)->Args({720, 1280})->Args({1080, 2340})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
