// The blend of a premultiplied colour over a surface's pixels, in integers rounded as SDL's renderer rounds.
#include "platform/sdl/SdlBlendFill.h"

#include <cstddef>

namespace qb {

namespace {

// x * y / 255 rounded down, for x, y <= 255.
Uint32 mul255(Uint32 x, Uint32 y) {
    return x * y / 255U;
}

} // namespace

bool blendFillArgb8888(SDL_Surface* surface, const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        return false;
    }
    SDL_Rect area{};
    if (SDL_IntersectRect(&rect, &surface->clip_rect, &area) == SDL_FALSE) {
        return true;
    }
    const Uint32 inva = 255U - a;
    // The colour premultiplied by its alpha, in the pixel's places.
    const Uint32 add =
        (static_cast<Uint32>(a) << 24U) | (mul255(r, a) << 16U) | (mul255(g, a) << 8U) | mul255(b, a);
    const bool locked = SDL_MUSTLOCK(surface);
    if (locked && SDL_LockSurface(surface) != 0) {
        return false;
    }
    auto* base = static_cast<Uint8*>(surface->pixels);
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(base + static_cast<std::ptrdiff_t>(y) * surface->pitch) + area.x;
        for (int x = 0; x < area.w; ++x) {
            const Uint32 p = row[x];
            // Two channels per word; floor(t / 255) == (t + 1 + (t >> 8)) >> 8 for t < 65535.
            Uint32 lo = (p & 0x00FF00FFU) * inva;
            Uint32 hi = ((p >> 8U) & 0x00FF00FFU) * inva;
            lo = ((lo + 0x00010001U + ((lo >> 8U) & 0x00FF00FFU)) >> 8U) & 0x00FF00FFU;
            hi = ((hi + 0x00010001U + ((hi >> 8U) & 0x00FF00FFU)) >> 8U) & 0x00FF00FFU;
            row[x] = (lo | (hi << 8U)) + add;
        }
    }
    if (locked) {
        SDL_UnlockSurface(surface);
    }
    return true;
}

} // namespace qb
