// What the floor programs share: the game's window, pictures placed as the game's templates place them, and
// the line (and the function valgrind stops at) that says the first frame is done.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace floor_bench {

// The emulated phone screen the game draws by default.
constexpr int screenWidth = 720;
constexpr int screenHeight = 1280;
// Screen pixels per unit of the templates at that size, and the @2x pictures' pixels per unit.
constexpr double pixelsPerUnit = 112.5;
constexpr double picturePixelsPerUnit = 200.0;

// A picture of the templates: its file under content/images, its place in units (y up, from the centre) and
// its scale across and down; or, with `wholeScreen`, stretched over the screen as a background is.
struct Picture {
    const char* file;
    double x;
    double y;
    double scaleX;
    double scaleY;
    bool wholeScreen;
};

// A text of the templates: place in units, height in units, colour.
struct Text {
    const char* text;
    double x;
    double y;
    double size;
    SDL_Color color;
};

// Where a picture of w x h pixels lands on the screen.
inline SDL_Rect placed(const Picture& p, int w, int h) {
    if (p.wholeScreen) {
        return {0, 0, screenWidth, screenHeight};
    }
    const double k = pixelsPerUnit / picturePixelsPerUnit;
    const int dw = std::max(1, static_cast<int>(std::lround(w * p.scaleX * k)));
    const int dh = std::max(1, static_cast<int>(std::lround(h * p.scaleY * k)));
    const auto cx = static_cast<int>(std::lround(screenWidth / 2.0 + p.x * pixelsPerUnit));
    const auto cy = static_cast<int>(std::lround(screenHeight / 2.0 - p.y * pixelsPerUnit));
    return {cx - dw / 2, cy - dh / 2, dw, dh};
}

inline SDL_Rect placedText(const Text& t, int w, int h) {
    const auto cx = static_cast<int>(std::lround(screenWidth / 2.0 + t.x * pixelsPerUnit));
    const auto cy = static_cast<int>(std::lround(screenHeight / 2.0 - t.y * pixelsPerUnit));
    return {cx - w / 2, cy - h / 2, w, h};
}

inline int fontPixels(const Text& t) {
    return std::max(1, static_cast<int>(std::lround(t.size * pixelsPerUnit)));
}

// The game's window: the phone's aspect, as large as fits in nine tenths of the desktop.
inline SDL_Window* openWindow(const char* title) {
    int w = screenWidth;
    int h = screenHeight;
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        const double k = std::min({1.0, usable.w * 0.9 / w, usable.h * 0.9 / h});
        w = std::max(1, static_cast<int>(std::lround(w * k)));
        h = std::max(1, static_cast<int>(std::lround(h * k)));
    }
    return SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

// Called once the first frame is drawn (or shown): the instruction count stops before it
// (valgrind --dump-before='floor_bench::firstFrameDone*'), and the line it prints is what a timing waits for.
[[gnu::noinline]] inline void firstFrameDone() {
    std::fputs("First frame drawn\n", stderr);
    std::fflush(stderr);
}

} // namespace floor_bench
