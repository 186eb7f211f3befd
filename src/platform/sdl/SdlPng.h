// Reading PNG files straight into textures and writing frames straight to PNG files, with libpng.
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
    // What a PNG file's header says, read without decoding anything.
    struct Header {
        bool png = false; // false: not a PNG file, or not readable
        int width = 0;
        int height = 0;
        bool alpha = false;      // an alpha channel or a transparent colour
        bool interlaced = false; // stored in passes: only load() reads it
    };
    static Header header(const std::string& path);

    // The picture stretched to `width` x `height` (bilinear, as SDL stretches), of which only `part` is
    // made, or the whole when `part` is empty. Rows are decoded one by one and the whole picture is never
    // held: two rows of it at a time; the rows below the part are not decoded unless `scanAll`. Sets
    // `opaque` when every decoded pixel is opaque. Null, with `error`, when the file cannot be read (an
    // interlaced one included).
    static SDL_Texture* loadStretched(SDL_Renderer* renderer, const std::string& path, int width, int height,
                                      const SDL_Rect& part, bool scanAll, bool& opaque, std::string& error);

    // Writes an ARGB8888 surface as an RGBA PNG file; false, with `error`, when it cannot.
    static bool save(const SDL_Surface* frame, const std::string& path, std::string& error);
};

} // namespace qb
