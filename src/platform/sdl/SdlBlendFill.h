// Blending one colour over a rectangle of an ARGB8888 surface, faster than SDL's fill and rounded alike.
#pragma once

#include <SDL.h>

namespace qb {

// Blends one colour over a rectangle of an ARGB8888 surface, clipped to the surface's clip rectangle, with
// the same integer rounding as SDL's software renderer. SDL's own fill does a division per channel and
// pixel, which makes a full-screen dimming layer cost more than all the pictures of a frame.
// Returns false (drawing nothing) for a surface of another format.
bool blendFillArgb8888(SDL_Surface* surface, const SDL_Rect& rect, Uint8 r, Uint8 g, Uint8 b, Uint8 a);

} // namespace qb
