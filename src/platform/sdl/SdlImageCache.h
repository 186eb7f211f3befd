#pragma once

#include "platform/Image.h"

#include <SDL.h>

#include <cstddef>
#include <list>
#include <unordered_map>

namespace qb {

// Pictures for a software renderer, each kept at the pixel sizes it was last drawn at. Stretching a large
// picture with filtering is the dearest part of a software frame, and most pictures keep their size from
// frame to frame; so each size is stretched once and then only blitted.
class SdlImageCache {
  public:
    // Stretched copies kept, in bytes of pixels; the least recently drawn go first.
    static constexpr std::size_t maxScaledBytes = std::size_t{96} << 20U;
    // A big picture's own pixels are let go once a stretched copy of it exists, and decoded again only if
    // another size is asked for: backgrounds are drawn at one size, and keeping both copies would cost
    // several megabytes each.
    static constexpr std::size_t keepSourceBytes = std::size_t{1} << 20U;
    // Sizes beyond this many screens are stretched while drawing, as a copy that large is not worth keeping.
    static constexpr int maxScaledScreens = 4;

    struct Drawable {
        SDL_Texture* texture = nullptr; // null: the picture could not be loaded
        bool opaque = false;            // every pixel of the picture is fully opaque
        bool exact = false;             // the texture has the asked size; else it must be stretched
    };

    SdlImageCache(SDL_Renderer* renderer, int screenWidth, int screenHeight);
    ~SdlImageCache();
    SdlImageCache(const SdlImageCache&) = delete;
    SdlImageCache& operator=(const SdlImageCache&) = delete;
    SdlImageCache(SdlImageCache&&) = delete;
    SdlImageCache& operator=(SdlImageCache&&) = delete;

    // The picture at `width` x `height` pixels, loaded on first use.
    Drawable get(const Image& image, int width, int height);

    // Whether every pixel of the picture is fully opaque; false when it cannot be loaded.
    bool opaque(const Image& image) { return source(image).opaque; }

    [[nodiscard]] std::size_t scaledBytes() const { return bytes_; }

  private:
    struct Source {
        SDL_Surface* pixels = nullptr; // in the format SDL gives the picture's texture; null: not loadable
        // Made only for drawing at the picture's own size or stretching while drawing: most pictures are
        // drawn from stretched copies, and a second full-size copy of each would double their memory.
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        bool failed = false; // the file could not be loaded; not tried again
        int width = 0;       // the picture's own size, known after the first load
        int height = 0;
    };
    struct Key {
        int id = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Key& o) const { return id == o.id && width == o.width && height == o.height; }
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Scaled {
        Key key;
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
    };

    Source& source(const Image& image);
    // Decodes the file (again, after its pixels were let go); false when it cannot be loaded.
    bool load(Source& src, const Image& image);
    SDL_Texture* fullSize(Source& src);
    SDL_Texture* stretch(const Source& src, int width, int height);
    void evict(std::size_t incoming);

    SDL_Renderer* renderer_;
    long long maxScaledPixels_;
    std::unordered_map<int, Source> sources_; // by Image::id; no pixels after a failed load
    std::list<Scaled> scaled_;                // most recently drawn first
    std::unordered_map<Key, std::list<Scaled>::iterator, KeyHash> index_;
    std::size_t bytes_ = 0;
};

} // namespace qb
