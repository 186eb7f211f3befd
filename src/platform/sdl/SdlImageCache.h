// Pictures for the software renderer, each kept as one copy at the size it is drawn at.
#pragma once

#include "platform/core/Image.h"

#include <SDL.h>

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qb {

// Pictures for a software renderer, each kept as one copy at the size it is drawn at. Stretching a picture
// with filtering is the dearest part of a software frame, and most pictures keep their size from frame to
// frame; so a size is stretched once and then only blitted, and the decoded file is let go as soon as the
// copy is made. A size seen for one frame only (a card turning, a button popping in) is drawn stretched from
// what is at hand, without a copy of its own.
class SdlImageCache {
  public:
    // Copies not drawn in the frame are kept up to this many screens of pixels; the least recently drawn
    // go first. A screen left behind goes, and is decoded again if it comes back.
    static constexpr int keptScreens = 2;
    // Sizes beyond this many screens are stretched while drawing, as a copy that large is not worth keeping.
    static constexpr int maxScaledScreens = 4;

    struct Drawable {
        SDL_Texture* texture = nullptr; // null: see `pixels`, else the picture could not be loaded
        // Instead of a texture, pixels of the asked size made for this frame only, to be blitted onto the
        // frame's surface; valid until the next beginFrame().
        SDL_Surface* pixels = nullptr;
        bool opaque = false;  // every pixel of the picture is fully opaque
        bool exact = false;   // the texture or pixels have the asked size; else it must be stretched
        bool cropped = false; // the texture holds only the asked part
    };

    SdlImageCache(SDL_Renderer* renderer, int screenWidth, int screenHeight);
    ~SdlImageCache();
    SdlImageCache(const SdlImageCache&) = delete;
    SdlImageCache& operator=(const SdlImageCache&) = delete;
    SdlImageCache(SdlImageCache&&) = delete;
    SdlImageCache& operator=(SdlImageCache&&) = delete;

    // Called before each frame's get() calls: sizes asked for in two frames running are the settled ones.
    void beginFrame();
    // The picture at `width` x `height` pixels, loaded on first use. With `part` (within those pixels),
    // only that part of it is wanted: a background larger than the screen keeps only what is seen.
    Drawable get(const Image& image, int width, int height, const SDL_Rect* part = nullptr);

    // Whether every pixel of the picture is fully opaque; false when it cannot be loaded. Before a picture
    // with an alpha channel has been decoded once, it counts as not opaque.
    bool opaque(const Image& image);

    // Bytes of pixels held: stretched copies, and decoded pictures at their own size.
    [[nodiscard]] std::size_t scaledBytes() const { return bytes_; }
    [[nodiscard]] std::size_t sourceBytes() const { return sourceBytes_; }
    // Pictures decoded from their files so far, a second decoding of one included.
    [[nodiscard]] long decodes() const { return decodes_; }

  private:
    struct Source {
        // The decoded picture at its own size, in the format SDL gives the picture's textures; streaming, so
        // that its pixels can be read for stretching. Null before loading and once let go.
        SDL_Texture* texture = nullptr;
        std::size_t bytes = 0;
        long loadedFrame = -3;
        long usedFrame = -3; // last frame that drew it, at its own size or stretched while drawing
        bool opaque = false;
        bool opaqueKnown = false; // from the file's header (no alpha) or from decoding it
        bool streamable = false;  // a PNG that copies can be made of a row at a time
        bool failed = false;      // the file could not be loaded; not tried again
        int width = 0;            // the picture's own size, known after the first load
        int height = 0;
        int copies = 0; // stretched copies held
    };
    struct Key {
        int id = 0;
        int width = 0;
        int height = 0;
        SDL_Rect part{}; // the part kept; the whole when empty
        bool operator==(const Key& o) const {
            return id == o.id && width == o.width && height == o.height && part.x == o.part.x &&
                   part.y == o.part.y && part.w == o.part.w && part.h == o.part.h;
        }
        [[nodiscard]] bool whole() const { return part.w == 0; }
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
    // A picture of a kind other than PNG, through SDL_image; null, with `why`, when it cannot be read.
    SDL_Texture* loadOther(const std::string& path, std::string& why);
    void release(Source& src);
    SDL_Texture* stretch(const Source& src, int width, int height, const SDL_Rect& part);
    // A copy of the picture at `width` x `height` (only `part` of it, if not empty).
    SDL_Texture* makeCopy(Source& src, const Image& image, int width, int height, const SDL_Rect& part);
    Drawable find(Source& src, const Image& image, int width, int height, const SDL_Rect* part);
    // The largest copy of the picture at least `width` x `height`; null when none is.
    SDL_Texture* largestCopy(int id, int width, int height) const;
    // `copy` shrunk to `width` x `height` by taking the nearest pixels, for this frame only.
    SDL_Surface* shrunk(SDL_Texture* copy, int width, int height);
    void dropCopy(std::list<Scaled>::iterator it);
    void evict(std::size_t incoming);

    SDL_Renderer* renderer_;
    long long maxScaledPixels_;
    std::size_t keptBytes_;
    std::unordered_map<int, Source> sources_; // by Image::id; no pixels after a failed load
    std::list<Scaled> scaled_;                // most recently drawn first
    std::unordered_map<Key, std::list<Scaled>::iterator, KeyHash> index_;
    std::unordered_set<Key, KeyHash> askedNow_;    // sizes asked for in this frame
    std::unordered_set<Key, KeyHash> askedBefore_; // and in the frame before
    // Pixels of this frame's passing sizes: buffers kept for reuse, and the surfaces over them.
    std::vector<std::vector<Uint32>> passing_;
    std::vector<SDL_Surface*> passingViews_;
    std::vector<int> columns_;
    long frame_ = 0;
    std::size_t bytes_ = 0;
    std::size_t sourceBytes_ = 0;
    long decodes_ = 0;
};

} // namespace qb
