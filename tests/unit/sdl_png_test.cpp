// The game's own PNG reading and writing gives the pixels SDL_image gives: pictures with and without
// transparency decode to the same colours, and a written frame reads back as it was.
#include "platform/sdl/SdlPng.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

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
    if (SDL_QueryTexture(t, &format, nullptr, &w, &h) == 0 &&
        SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
        out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        SDL_ConvertPixels(w, h, format, pixels, pitch, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4);
        SDL_UnlockTexture(t);
    }
    return out;
}

std::vector<Uint32> pixelsOf(SDL_Surface* s) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    std::vector<Uint32> out(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    SDL_ConvertPixels(argb->w, argb->h, SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch,
                      SDL_PIXELFORMAT_ARGB8888, out.data(), argb->w * 4);
    SDL_FreeSurface(argb);
    return out;
}

class Png : public ::testing::Test {
  protected:
    void SetUp() override {
        frame = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(frame);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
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
    std::string why;
    EXPECT_EQ(SdlPng::load(renderer, content + "/config.json", why), nullptr);
    EXPECT_EQ(why, SdlPng::notPng);
}

TEST_F(Png, AWrittenFrameReadsBackAsItWas) {
    std::mt19937 gen(5);
    auto* px = static_cast<Uint32*>(frame->pixels);
    for (int i = 0; i < frame->w * frame->h; ++i) {
        px[i] = gen();
    }
    std::string pattern = (fs::temp_directory_path() / "quibbet-png-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string file = pattern + "/frame.png";
    std::string why;
    ASSERT_TRUE(SdlPng::save(frame, file, why)) << why;
    SDL_Surface* back = IMG_Load(file.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(pixelsOf(back), pixelsOf(frame));
    SDL_FreeSurface(back);
    std::error_code ec;
    fs::remove_all(pattern, ec);
}

} // namespace
} // namespace qb
