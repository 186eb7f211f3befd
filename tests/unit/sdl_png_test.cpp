// The game's own PNG reading and writing gives the pixels SDL_image gives: pictures with and without
// transparency decode to the same colours, and a written frame reads back as it was.
#include "platform/sdl/SdlPng.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace qb {
namespace {

namespace fs = std::filesystem;

// The texture's pixels as ARGB8888, row by row.
std::vector<Uint32> pixelsOf(SDL_Texture* t) {
    Uint32 format = 0;
    int w = 0;
    int h = 0;
    void* pixels = nullptr;
    int pitch = 0;
    std::vector<Uint32> out;
    // SDL locks only streaming textures, so the texture must be one of those. If the query or the
    // lock fails, the result stays empty, and a comparison with a real picture then fails instead
    // of reading bad memory.
    if (SDL_QueryTexture(t, &format, nullptr, &w, &h) == 0 &&
        SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
        out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        // The texture's rows may be padded to its pitch. Writing them out at w * 4 bytes packs
        // them, so pixel (x, y) is at y * w + x, as in the surface version below.
        SDL_ConvertPixels(w, h, format, pixels, pitch, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
        SDL_UnlockTexture(t);
    }
    return out;
}

// Takes a surface of another format, such as the 24-bit one of a picture without alpha, and leaves
// it to the caller to free. The copy made here is converted first; the second step changes no
// colour and only drops the row padding.
std::vector<Uint32> pixelsOf(SDL_Surface* s) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    std::vector<Uint32> out(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    SDL_ConvertPixels(argb->w, argb->h, SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch,
                      SDL_PIXELFORMAT_ARGB8888, out.data(), argb->w * 4);
    SDL_FreeSurface(argb);
    return out;
}

// The renderer exists to create textures, and nothing is drawn with it. Its 8 x 8 target also
// serves as the picture to be written in the last test.
class Png : public ::testing::Test {
  protected:
    void SetUp() override {
        frame = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(frame);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        // The renderer draws into the surface, so it has to go first.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(frame);
    }
    SDL_Surface* frame = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(Png, DecodesAsSdlImageDoes) {
    const std::string content = QUIBBET_SOURCE_CONTENT;
    // Colour without alpha (a background), and with it (a card).
    for (const std::string name : {"/images/bg/game_0.png", "/Cards/00_apple@2x.png"}) {
        std::string why;
        SDL_Texture* t = SdlPng::load(renderer, content + name, why);
        ASSERT_NE(t, nullptr) << name << ": " << why;
        SDL_Surface* expected = IMG_Load((content + name).c_str());
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(pixelsOf(t), pixelsOf(expected)) << name;
        SDL_FreeSurface(expected);
        SDL_DestroyTexture(t);
    }
    // A file that exists but holds JSON must give no texture and exactly this reason.
    std::string why;
    EXPECT_EQ(SdlPng::load(renderer, content + "/config.json", why), nullptr);
    EXPECT_EQ(why, SdlPng::notPng);
}

// Stretched as it is decoded, whole or only a part, the picture is what SDL's stretch of the whole decoded
// picture gives, within a few steps of rounding (SDL rounds otherwise in its vector code).
TEST_F(Png, StretchesAsItDecodesAsSdlStretches) {
    const std::string content = QUIBBET_SOURCE_CONTENT;
    struct Case {
        const char* name;
        int width;
        int height;
        // Measured in the stretched picture, not in the file; a width of 0 means the whole. The
        // title's part is its middle: (1012 - 720) / 2 = 146.
        SDL_Rect part;
    };
    const Case cases[] = {{"/Cards/00_apple@2x.png", 81, 105, {}},
                          {"/images/bg/title.png", 1012, 1799, {146, 260, 720, 1280}},
                          {"/images/chara/tavi@2x.png", 300, 340, {}}};
    for (const Case& c : cases) {
        SDL_Surface* loaded = IMG_Load((content + c.name).c_str());
        ASSERT_NE(loaded, nullptr) << c.name;
        // SDL's linear stretch needs 32-bit surfaces of one format on both sides.
        SDL_Surface* whole = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(whole, nullptr);
        SDL_Surface* expected =
            SDL_CreateRGBSurfaceWithFormat(0, c.width, c.height, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_EQ(SDL_SoftStretchLinear(whole, nullptr, expected, nullptr), 0);
        bool opaque = false;
        std::string why;
        SDL_Texture* t =
            SdlPng::loadStretched(renderer, content + c.name, c.width, c.height, c.part, true, opaque, why);
        ASSERT_NE(t, nullptr) << c.name << ": " << why;
        const std::vector<Uint32> got = pixelsOf(t);
        const SDL_Rect p = c.part.w > 0 ? c.part : SDL_Rect{0, 0, c.width, c.height};
        ASSERT_EQ(got.size(), static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h));
        int worst = 0;
        for (int y = 0; y < p.h; ++y) {
            // The expected surface holds the whole stretched picture, so its rows are offset by
            // the part's corner and stepped by the pitch in bytes. The decoded pixels hold the
            // part alone, packed.
            const auto* row =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(expected->pixels) +
                                                static_cast<std::ptrdiff_t>(p.y + y) * expected->pitch);
            for (int x = 0; x < p.w; ++x) {
                const std::size_t at =
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(p.w) + static_cast<std::size_t>(x);
                // The shifts 0, 8, 16 and 24 take blue, green, red and alpha, so a difference in
                // transparency counts as well.
                for (unsigned shift = 0; shift < 32; shift += 8) {
                    const int a = static_cast<int>((got[at] >> shift) & 0xFFU);
                    const int b = static_cast<int>((row[p.x + x] >> shift) & 0xFFU);
                    worst = std::max(worst, std::abs(a - b));
                }
            }
        }
        EXPECT_LE(worst, 4) << c.name;
        SDL_DestroyTexture(t);
        SDL_FreeSurface(expected);
        SDL_FreeSurface(whole);
    }
}

TEST_F(Png, AWrittenFrameReadsBackAsItWas) {
    std::mt19937 gen(5);
    auto* px = static_cast<Uint32*>(frame->pixels);
    // The 8-pixel rows fill their 32-byte pitch, so one index reaches all 64 pixels. Alpha is
    // random too, so colours under partial transparency must survive unchanged.
    for (int i = 0; i < frame->w * frame->h; ++i) {
        px[i] = gen();
    }
    std::string pattern = (fs::temp_directory_path() / "quibbet-png-XXXXXX").string();
    // mkdtemp replaces the X's in place, and from here on the string is the new directory's path.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string file = pattern + "/frame.png";
    std::string why;
    ASSERT_TRUE(SdlPng::save(frame, file, why)) << why;
    SDL_Surface* back = IMG_Load(file.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(pixelsOf(back), pixelsOf(frame));
    SDL_FreeSurface(back);
    // With an error code given, a failed removal does not throw and so does not fail the test.
    std::error_code ec;
    fs::remove_all(pattern, ec);
}

} // namespace
} // namespace qb
