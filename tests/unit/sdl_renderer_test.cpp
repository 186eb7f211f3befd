// The desktop renderer's own pixel routines against SDL's: the fast translucent fill must give exactly the
// pixels SDL's software renderer gives.
#include "platform/sdl/SdlBlendFill.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace qb {
namespace {

SDL_Surface* makeSurface(Uint32 seed) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 23, 32, SDL_PIXELFORMAT_ARGB8888);
    std::mt19937 gen(seed);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int i = 0; i < s->w * s->h; ++i) {
        px[i] = gen() | 0xFF000000U;
    }
    return s;
}

bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    return std::memcmp(a->pixels, b->pixels,
                       static_cast<std::size_t>(a->pitch) * static_cast<std::size_t>(a->h)) == 0;
}

TEST(SdlBlendFill, MatchesTheSoftwareRenderersFill) {
    struct Case {
        SDL_Rect rect;
        Uint8 r, g, b;
    };
    const Case cases[] = {
        {{0, 0, 37, 23}, 0, 0, 0},       {{5, 3, 10, 7}, 255, 255, 255}, {{-4, -4, 12, 9}, 12, 200, 99},
        {{30, 20, 20, 20}, 250, 1, 128}, {{50, 50, 5, 5}, 9, 9, 9},      {{3, 3, 1, 4}, 77, 88, 99},
    };
    for (const Case& c : cases) {
        for (int alpha = 0; alpha < 256; alpha += 15) {
            const auto a = static_cast<Uint8>(alpha);
            SDL_Surface* expected = makeSurface(static_cast<Uint32>(alpha) + 7U);
            SDL_Surface* actual = makeSurface(static_cast<Uint32>(alpha) + 7U);
            SDL_Renderer* soft = SDL_CreateSoftwareRenderer(expected);
            SDL_SetRenderDrawBlendMode(soft, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(soft, c.r, c.g, c.b, a);
            SDL_RenderFillRect(soft, &c.rect);
            SDL_RenderPresent(soft);
            ASSERT_TRUE(blendFillArgb8888(actual, c.rect, c.r, c.g, c.b, a));
            EXPECT_TRUE(samePixels(expected, actual)) << "rect " << c.rect.x << "," << c.rect.y << " "
                                                      << c.rect.w << "x" << c.rect.h << " alpha " << alpha;
            SDL_DestroyRenderer(soft);
            SDL_FreeSurface(expected);
            SDL_FreeSurface(actual);
        }
    }
}

TEST(SdlBlendFill, RefusesOtherFormats) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
    EXPECT_FALSE(blendFillArgb8888(s, SDL_Rect{0, 0, 4, 4}, 1, 2, 3, 128));
    SDL_FreeSurface(s);
}

} // namespace
} // namespace qb
