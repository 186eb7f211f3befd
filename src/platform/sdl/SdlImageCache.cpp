// Decoding pictures, making and evicting their copies at drawn sizes, and stretching those of a passing size.
#include "platform/sdl/SdlImageCache.h"

#include "platform/core/Log.h"
#include "platform/sdl/SdlPng.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

namespace qb {

namespace {

bool allOpaque(const Uint8* pixels, int pitch, int w, int h, const SDL_PixelFormat* f) {
    if (f->Amask == 0) {
        return true;
    }
    if (f->BytesPerPixel != 4) {
        return false;
    }
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(pixels + static_cast<std::ptrdiff_t>(y) * pitch);
        for (int x = 0; x < w; ++x) {
            if ((row[x] & f->Amask) != f->Amask) {
                return false;
            }
        }
    }
    return true;
}

// The format SDL gives a texture made from `s`. It depends only on the surface's format, palette and colour
// key, so a one-pixel surface alike in those is asked instead of making a full-size texture to find out.
Uint32 textureFormat(SDL_Renderer* renderer, SDL_Surface* s) {
    SDL_Surface* probe = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, s->format->BitsPerPixel, s->format->format);
    if (probe == nullptr) {
        return SDL_PIXELFORMAT_UNKNOWN;
    }
    if (s->format->palette != nullptr) {
        SDL_SetSurfacePalette(probe, s->format->palette);
    }
    Uint32 key = 0;
    if (SDL_GetColorKey(s, &key) == 0) {
        SDL_SetColorKey(probe, SDL_TRUE, key);
    }
    Uint32 format = SDL_PIXELFORMAT_UNKNOWN;
    if (SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, probe)) {
        SDL_QueryTexture(t, &format, nullptr, nullptr, nullptr);
        SDL_DestroyTexture(t);
    }
    SDL_FreeSurface(probe);
    return format;
}

// A surface over a streaming texture's pixels, for reading them; null when the texture cannot be locked.
// The texture stays locked until unlockedView().
SDL_Surface* lockedView(SDL_Texture* t) {
    Uint32 format = 0;
    int w = 0;
    int h = 0;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_QueryTexture(t, &format, nullptr, &w, &h) != 0 ||
        SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
        return nullptr;
    }
    SDL_Surface* view =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, SDL_BITSPERPIXEL(format), pitch, format);
    if (view == nullptr) {
        SDL_UnlockTexture(t);
    }
    return view;
}

void unlockedView(SDL_Texture* t, SDL_Surface* view) {
    SDL_FreeSurface(view);
    SDL_UnlockTexture(t);
}

} // namespace

bool SdlImageCache::opaque(const Image& image) {
    return source(image).opaque;
}

std::size_t SdlImageCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<int>()(k.id);
    for (const int v : {k.width, k.height, k.part.x, k.part.y, k.part.w, k.part.h}) {
        h = h * 31U + std::hash<int>()(v);
    }
    return h;
}

SdlImageCache::SdlImageCache(SDL_Renderer* renderer, int screenWidth, int screenHeight)
    : renderer_(renderer), maxScaledPixels_(static_cast<long long>(maxScaledScreens) *
                                            std::max(1, screenWidth) * std::max(1, screenHeight)),
      keptBytes_(static_cast<std::size_t>(keptScreens) * static_cast<std::size_t>(std::max(1, screenWidth)) *
                 static_cast<std::size_t>(std::max(1, screenHeight)) * 4U) {}

SdlImageCache::~SdlImageCache() {
    for (Scaled& s : scaled_) {
        SDL_DestroyTexture(s.texture);
    }
    for (auto& [id, src] : sources_) {
        release(src);
    }
    for (SDL_Surface* s : passingViews_) {
        SDL_FreeSurface(s);
    }
}

void SdlImageCache::beginFrame() {
    evict(0); // copies the last frame did not draw, beyond what is kept
    ++frame_;
    for (SDL_Surface* s : passingViews_) {
        SDL_FreeSurface(s);
    }
    passingViews_.clear();
    askedBefore_.swap(askedNow_);
    askedNow_.clear();
    // A decoded picture not drawn from in the last two frames is let go: its copies serve, and a picture
    // shown anew is decoded again.
    for (auto& [id, src] : sources_) {
        if (src.texture != nullptr && std::max(src.loadedFrame, src.usedFrame) < frame_ - 2) {
            release(src);
        }
    }
}

SdlImageCache::Source& SdlImageCache::source(const Image& image) {
    const auto it = sources_.find(image.id);
    if (it != sources_.end()) {
        return it->second;
    }
    Source& src = sources_.emplace(image.id, Source{}).first->second;
    // Its size, and whether it may have transparency, from the file's header: nothing is decoded yet.
    const SdlPng::Header h = SdlPng::header(image.path);
    if (h.png) {
        src.width = h.width;
        src.height = h.height;
        src.streamable = !h.interlaced;
        src.opaque = !h.alpha;
        src.opaqueKnown = !h.alpha;
    }
    return src;
}

bool SdlImageCache::load(Source& src, const Image& image) {
    if (src.texture != nullptr) {
        return true;
    }
    if (src.failed) {
        return false;
    }
    ++decodes_;
    std::string why;
    SDL_Texture* t = SdlPng::load(renderer_, image.path, why);
    if (t == nullptr && why == SdlPng::notPng) {
        t = loadOther(image.path, why);
    }
    Uint32 format = 0;
    int w = 0;
    int h = 0;
    if (t == nullptr || SDL_QueryTexture(t, &format, nullptr, &w, &h) != 0) {
        if (t != nullptr) {
            SDL_DestroyTexture(t);
        }
        src.failed = true;
        Log::error("Cannot load the picture " + image.path + ": " + why);
        return false;
    }
    if (!src.opaqueKnown) {
        src.opaqueKnown = true;
        SDL_PixelFormat* f = SDL_AllocFormat(format);
        void* pixels = nullptr;
        int pitch = 0;
        if (f != nullptr && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
            src.opaque = allOpaque(static_cast<const Uint8*>(pixels), pitch, w, h, f);
            SDL_UnlockTexture(t);
        }
        SDL_FreeFormat(f);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    src.texture = t;
    src.width = w;
    src.height = h;
    src.bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4U;
    src.loadedFrame = frame_;
    sourceBytes_ += src.bytes;
    return true;
}

SDL_Texture* SdlImageCache::loadOther(const std::string& path, std::string& why) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        why = IMG_GetError();
        return nullptr;
    }
    // Stretched copies keep the format SDL gives the picture's texture: blits from it take the same path, so
    // blending rounds the same way as drawing the texture stretched.
    const Uint32 format = textureFormat(renderer_, loaded);
    if (SDL_ISPIXELFORMAT_INDEXED(loaded->format->format) && format != SDL_PIXELFORMAT_UNKNOWN) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, format, 0);
        SDL_FreeSurface(loaded);
        loaded = converted;
        if (loaded == nullptr) {
            why = SDL_GetError();
            return nullptr;
        }
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, loaded->w, loaded->h);
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = t != nullptr && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0;
    if (ok) {
        ok = SDL_ConvertPixels(loaded->w, loaded->h, loaded->format->format, loaded->pixels, loaded->pitch,
                               format, pixels, pitch) == 0;
        SDL_UnlockTexture(t);
    }
    if (!ok) {
        why = SDL_GetError();
        if (t != nullptr) {
            SDL_DestroyTexture(t);
        }
        t = nullptr;
    }
    SDL_FreeSurface(loaded);
    return t;
}

void SdlImageCache::release(Source& src) {
    if (src.texture != nullptr) {
        SDL_DestroyTexture(src.texture);
        src.texture = nullptr;
        sourceBytes_ -= src.bytes;
    }
}

SDL_Texture* SdlImageCache::stretch(const Source& src, int width, int height, const SDL_Rect& part) {
    Uint32 format = 0;
    SDL_QueryTexture(src.texture, &format, nullptr, nullptr, nullptr);
    if (SDL_BYTESPERPIXEL(format) != 4) {
        return nullptr; // the filter works on 32-bit pixels only
    }
    const bool whole = part.w == 0;
    SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, whole ? width : part.w,
                                       whole ? height : part.h);
    if (t == nullptr) {
        return nullptr;
    }
    // A part: the picture's pixels under it, to whole pixels (so it may sit a fraction of a pixel off the
    // whole picture stretched).
    const SDL_Rect fromPart{
        static_cast<int>(static_cast<long long>(part.x) * src.width / width),
        static_cast<int>(static_cast<long long>(part.y) * src.height / height),
        std::max(1, static_cast<int>(static_cast<long long>(part.w) * src.width / width)),
        std::max(1, static_cast<int>(static_cast<long long>(part.h) * src.height / height))};
    bool ok = false;
    if (SDL_Surface* from = lockedView(src.texture)) {
        if (SDL_Surface* to = lockedView(t)) {
            // The same filter SDL applies when it stretches while drawing, so the pixels come out the same.
            ok = SDL_SoftStretchLinear(from, whole ? nullptr : &fromPart, to, nullptr) == 0;
            unlockedView(t, to);
        }
        unlockedView(src.texture, from);
    }
    if (!ok) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

SDL_Surface* SdlImageCache::shrunk(SDL_Texture* copy, int width, int height) {
    SDL_Surface* from = lockedView(copy);
    if (from == nullptr) {
        return nullptr;
    }
    const std::size_t n = passingViews_.size();
    if (passing_.size() <= n) {
        passing_.emplace_back();
    }
    std::vector<Uint32>& buffer = passing_[n];
    buffer.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    SDL_Surface* view =
        SDL_CreateRGBSurfaceWithFormatFrom(buffer.data(), width, height, 32, width * 4, from->format->format);
    if (view != nullptr) {
        // The nearest pixel: a size held for one frame only, such as a card half turned, is gone by the next,
        // and this costs a fraction of filtering.
        std::vector<int>& columns = columns_;
        columns.resize(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x) {
            columns[static_cast<std::size_t>(x)] =
                static_cast<int>((static_cast<long long>(2 * x + 1) * from->w) / (2LL * width));
        }
        for (int y = 0; y < height; ++y) {
            const int sy = static_cast<int>((static_cast<long long>(2 * y + 1) * from->h) / (2LL * height));
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(from->pixels) +
                                                              static_cast<std::ptrdiff_t>(sy) * from->pitch);
            Uint32* out = buffer.data() + static_cast<std::ptrdiff_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                out[x] = row[columns[static_cast<std::size_t>(x)]];
            }
        }
        passingViews_.push_back(view);
    }
    unlockedView(copy, from);
    return view;
}

SDL_Texture* SdlImageCache::largestCopy(int id, int width, int height) const {
    SDL_Texture* best = nullptr;
    long long bestArea = 0;
    for (const Scaled& s : scaled_) {
        if (s.key.id == id && s.key.whole() && s.key.width >= width && s.key.height >= height) {
            const long long area = static_cast<long long>(s.key.width) * s.key.height;
            if (area > bestArea) {
                best = s.texture;
                bestArea = area;
            }
        }
    }
    return best;
}

void SdlImageCache::dropCopy(std::list<Scaled>::iterator it) {
    SDL_DestroyTexture(it->texture);
    bytes_ -= it->bytes;
    if (const auto src = sources_.find(it->key.id); src != sources_.end()) {
        --src->second.copies;
    }
    index_.erase(it->key);
    scaled_.erase(it);
}

void SdlImageCache::evict(std::size_t incoming) {
    // Copies asked for in this frame stay, over the limit if need be: the frame draws them.
    while (!scaled_.empty() && bytes_ + incoming > keptBytes_ && !askedNow_.contains(scaled_.back().key)) {
        dropCopy(std::prev(scaled_.end()));
    }
}

SdlImageCache::Drawable SdlImageCache::get(const Image& image, int width, int height, const SDL_Rect* part) {
    Source& src = source(image);
    Drawable d = find(src, image, width, height, part);
    d.opaque = src.opaque; // known once the picture was decoded
    return d;
}

SDL_Texture* SdlImageCache::makeCopy(Source& src, const Image& image, int width, int height,
                                     const SDL_Rect& part) {
    if (src.texture == nullptr && src.streamable) {
        // Straight from the file, a row at a time: the whole picture is never held. A picture that may
        // have transparency is read to its end once, to know whether it has any.
        ++decodes_;
        const bool scanAll = !src.opaqueKnown;
        bool opaque = false;
        std::string why;
        if (SDL_Texture* t =
                SdlPng::loadStretched(renderer_, image.path, width, height, part, scanAll, opaque, why)) {
            if (scanAll) {
                src.opaque = opaque;
                src.opaqueKnown = true;
            }
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            return t;
        }
        Log::info("Picture " + image.path + " read whole (" + why + ")");
    }
    return load(src, image) ? stretch(src, width, height, part) : nullptr;
}

SdlImageCache::Drawable SdlImageCache::find(Source& src, const Image& image, int width, int height,
                                            const SDL_Rect* part) {
    Drawable d{nullptr, nullptr, false, false, false};
    if (src.failed) {
        return d;
    }
    const Key key{image.id, width, height, part != nullptr ? *part : SDL_Rect{}};
    const bool settled = askedBefore_.contains(key);
    askedNow_.insert(key);
    if (const auto it = index_.find(key); it != index_.end()) {
        scaled_.splice(scaled_.begin(), scaled_, it->second);
        d.texture = it->second->texture;
        d.exact = true;
        d.cropped = !key.whole();
        return d;
    }
    if (width == src.width && height == src.height) {
        if (load(src, image)) {
            src.usedFrame = frame_;
            d.texture = src.texture;
            d.exact = true;
        }
        return d;
    }
    const long long kept = key.whole() ? static_cast<long long>(width) * height
                                       : static_cast<long long>(key.part.w) * key.part.h;
    const bool fits = width > 0 && height > 0 && kept <= maxScaledPixels_;
    // A copy is made for a size that holds, or for a picture that is drawn at no other size just now.
    const bool drawnElsewhere = src.copies > 0 || src.usedFrame >= frame_ - 1;
    if (fits && (settled || !drawnElsewhere)) {
        const auto bytes = static_cast<std::size_t>(kept) * 4U;
        evict(bytes);
        if (SDL_Texture* t = makeCopy(src, image, width, height, key.part)) {
            // One copy per picture: others not shown in the last two frames go.
            for (auto it = scaled_.begin(); it != scaled_.end();) {
                const auto next = std::next(it);
                if (it->key.id == image.id && !askedNow_.contains(it->key) &&
                    !askedBefore_.contains(it->key)) {
                    dropCopy(it);
                }
                it = next;
            }
            scaled_.push_front(Scaled{key, t, bytes});
            index_[key] = scaled_.begin();
            bytes_ += bytes;
            ++src.copies;
            // The copy is what is drawn from now: the decoded picture goes at once, unless it is drawn as it
            // is too. A size passing by later (a button popping in) decodes it again.
            if (src.usedFrame < frame_ - 1) {
                release(src);
            }
            d.texture = t;
            d.exact = true;
            d.cropped = !key.whole();
            return d;
        }
    }
    // A passing size: from a copy that is large enough, else stretched from the decoded picture.
    if (SDL_Texture* copy = largestCopy(image.id, width, height)) {
        if (SDL_Surface* pixels = fits ? shrunk(copy, width, height) : nullptr) {
            d.pixels = pixels;
            d.exact = true;
        } else {
            d.texture = copy;
        }
        return d;
    }
    if (load(src, image)) {
        src.usedFrame = frame_;
        d.texture = src.texture;
    }
    return d;
}

} // namespace qb
