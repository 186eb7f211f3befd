// The desktop renderer's own pixel routines against SDL's: the fast translucent fill must give exactly the
// pixels SDL's software renderer gives, and a frame drawn over the last one only where items changed must
// give exactly the pixels of the same frame drawn whole, while drawing few of them and keeping one copy of
// each picture.
#include "platform/core/DrawItem.h"
#include "platform/core/Image.h"
#include "platform/sdl/SdlBlendFill.h"
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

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

// Pictures from the game's content, and a board of them on a small screen.
struct Board {
    static constexpr int width = 360;
    static constexpr int height = 640;
    Image background{"bg/game_0", std::string(QUIBBET_SOURCE_CONTENT) + "/images/bg/game_0.png"};
    Image cards[3] = {
        {"Cards/00", std::string(QUIBBET_SOURCE_CONTENT) + "/Cards/00_apple@2x.png"},
        {"Cards/01", std::string(QUIBBET_SOURCE_CONTENT) + "/Cards/01_star@2x.png"},
        {"card/back", std::string(QUIBBET_SOURCE_CONTENT) + "/images/card/back@2x.png"},
    };
    Board() {
        background.id = 1;
        for (int i = 0; i < 3; ++i) {
            cards[i].id = 2 + i;
        }
    }

    // The screen filled by a background overflowing it, six cards at fractional places, a veil, a label.
    [[nodiscard]] std::vector<DrawItem> frame() const {
        std::vector<DrawItem> items;
        items.push_back(picture(background, {0.3F, -20.2F, 359.7F, 680.5F}));
        for (int i = 0; i < 6; ++i) {
            const int column = i % 3;
            const int row = i / 3;
            items.push_back(
                picture(cards[column], {20.4F + 110.3F * static_cast<float>(column),
                                        300.6F + 130.2F * static_cast<float>(row), 81.0F, 105.3F}));
        }
        DrawItem veil;
        veil.kind = DrawItem::Kind::Rect;
        veil.rect = {100.5F, 350.0F, 160.0F, 60.0F};
        veil.color = {0.1F, 0.2F, 0.3F, 0.5F};
        items.push_back(veil);
        DrawItem label;
        label.kind = DrawItem::Kind::Text;
        label.text = "Tavi 3";
        label.fontPixels = 30.0F;
        label.rect = {40.0F, 80.0F, 280.0F, 50.0F};
        items.push_back(label);
        return items;
    }
    static DrawItem picture(const Image& image, PixelRect rect) {
        DrawItem d;
        d.image = &image;
        d.rect = rect;
        return d;
    }
    // Card `i` (item 1 + i) turned to `share` of its width about its middle.
    static void turn(std::vector<DrawItem>& items, int i, float share) {
        PixelRect& r = items[1 + static_cast<std::size_t>(i)].rect;
        r.x += r.w * (1.0F - share) * 0.5F;
        r.w *= share;
    }
};

class DirtyFrames : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    const std::string font = std::string(QUIBBET_SOURCE_CONTENT) + "/fonts/MTLmr3m.ttf";
    Board board;
};

TEST_F(DirtyFrames, EqualFramesDrawnWhole) {
    // Each step changes the frame before it in another way.
    std::vector<std::vector<DrawItem>> frames;
    std::vector<DrawItem> f = board.frame();
    frames.push_back(f);
    frames.push_back(f); // unchanged: the copies settle, the decoded pictures go
    Board::turn(f, 1, 0.5F);
    frames.push_back(f);
    Board::turn(f, 1, 0.4F); // still turning, and another card moves
    f[4].rect.x += 13.3F;
    f.back().text = "Tavi 4";
    frames.push_back(f);
    f.insert(f.begin() + 3, Board::picture(board.cards[0], {150.2F, 330.1F, 90.0F, 117.0F})); // one more
    frames.push_back(f);
    f.erase(f.begin() + 5); // one fewer, and the veil fades
    f[f.size() - 2].color.a = 0.3F;
    frames.push_back(f);
    // A picture too large to keep a copy of is stretched while drawing; a change that meets part of it.
    f.push_back(Board::picture(board.background, {-300.0F, -200.0F, 1000.0F, 1100.0F}));
    f.back().color.a = 0.4F;
    frames.push_back(f);
    f[2].rect.y += 5.0F;
    frames.push_back(f);
    f.pop_back(); // back to the turned card settling at full width
    f[2].rect.y -= 5.0F;
    frames.push_back(f);
    frames.push_back(board.frame());
    frames.push_back(board.frame());

    SdlRenderer dirty(Board::width, Board::height, font);
    SdlRenderer whole(Board::width, Board::height, font);
    ASSERT_TRUE(dirty.ok() && whole.ok());
    whole.setRedrawAll(true);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        ASSERT_TRUE(dirty.render(frames[i], ""));
        ASSERT_TRUE(whole.render(frames[i], ""));
        EXPECT_TRUE(samePixels(dirty.frame(), whole.frame())) << "frame " << i;
    }
}

TEST_F(DirtyFrames, ATurningCardRedrawsItsOwnPlaceOnly) {
    SdlRenderer r(Board::width, Board::height, font);
    ASSERT_TRUE(r.ok());
    std::vector<DrawItem> f = board.frame();
    ASSERT_TRUE(r.render(f, ""));
    EXPECT_EQ(r.pixelsDrawn(), static_cast<long long>(Board::width) * Board::height);
    ASSERT_TRUE(r.render(f, ""));
    EXPECT_EQ(r.pixelsDrawn(), 0);
    EXPECT_EQ(r.itemsDrawn(), 0);
    Board::turn(f, 4, 0.6F);
    ASSERT_TRUE(r.render(f, ""));
    // The card's own place (81 x 105 px, cut to whole pixels): the background under it and the card.
    EXPECT_LE(r.pixelsDrawn(), 82LL * 107LL);
    EXPECT_EQ(r.itemsDrawn(), 2);
}

TEST_F(DirtyFrames, OneCopyOfEachPictureAtItsDrawnSize) {
    SdlRenderer r(Board::width, Board::height, font);
    ASSERT_TRUE(r.ok());
    const SdlImageCache& images = r.images();
    std::vector<DrawItem> f = board.frame();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(r.render(f, ""));
    }
    // The background at 360 x 680 (its edges at -20 and 660) and three card pictures at 81 x 105; the
    // decoded files are let go.
    const std::size_t copies = (std::size_t{360} * 680 + std::size_t{3} * 81 * 105) * 4;
    EXPECT_EQ(images.scaledBytes(), copies);
    EXPECT_EQ(images.sourceBytes(), 0U);
    const long decoded = images.decodes();
    EXPECT_EQ(decoded, 4);
    // A card turning passes through a new width each frame: neither a copy nor a decoding for any.
    for (int step = 1; step < 10; ++step) {
        std::vector<DrawItem> turning = f;
        Board::turn(turning, 0, 1.0F - 0.1F * static_cast<float>(step));
        ASSERT_TRUE(r.render(turning, ""));
        EXPECT_EQ(images.scaledBytes(), copies) << "step " << step;
    }
    EXPECT_EQ(images.decodes(), decoded);
}

TEST_F(DirtyFrames, ABackgroundMuchLargerThanTheScreenKeepsWhatIsSeen) {
    SdlRenderer r(Board::width, Board::height, font);
    ASSERT_TRUE(r.ok());
    const std::vector<DrawItem> f{Board::picture(board.background, {-100.0F, -150.0F, 560.0F, 940.0F})};
    ASSERT_TRUE(r.render(f, ""));
    ASSERT_TRUE(r.render(f, ""));
    EXPECT_EQ(r.images().scaledBytes(), static_cast<std::size_t>(Board::width) * Board::height * 4U);
}

TEST_F(DirtyFrames, AScreenLeftBehindLetsGoOfItsCopies) {
    SdlRenderer r(Board::width, Board::height, font);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r.render(board.frame(), ""));
    Image other{"bg/game_1", std::string(QUIBBET_SOURCE_CONTENT) + "/images/bg/game_1.png"};
    other.id = 9;
    const std::vector<DrawItem> next{Board::picture(other, {0.3F, -20.2F, 359.7F, 680.5F})};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(r.render(next, ""));
    }
    // Both screens' copies would be 2.06 MB; what the last frame did not draw is kept to two screens.
    EXPECT_LE(r.images().scaledBytes(),
              static_cast<std::size_t>(SdlImageCache::keptScreens) * Board::width * Board::height * 4U);
}

} // namespace
} // namespace qb
