#pragma once

#include <SDL.h>

#include <string>

namespace qb {

// PNG files read straight into a texture's pixels and written straight from a frame's, with libpng: no
// decoded copy of a picture beside its texture, and no converted copy of a frame beside it.
class SdlPng {
  public:
    // The error of load() for a file that is not a PNG at all.
    static constexpr const char* notPng = "not a PNG file";

    // A new streaming texture with the file's pixels: ARGB8888 when it has transparency, else RGB888, the
    // formats the software renderer blits onto an ARGB8888 frame fastest. Null, with `error`, when the file
    // cannot be read as a PNG.
    static SDL_Texture* load(SDL_Renderer* renderer, const std::string& path, std::string& error);
    // Writes an ARGB8888 surface as an RGBA PNG file; false, with `error`, when it cannot.
    static bool save(const SDL_Surface* frame, const std::string& path, std::string& error);
};

} // namespace qb
