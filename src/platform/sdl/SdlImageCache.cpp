#include "platform/sdl/SdlImageCache.h"

#include "platform/Log.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace qb {

namespace {

bool allOpaque(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    if (f->Amask == 0) {
        return true;
    }
    if (f->BytesPerPixel != 4) {
        return false;
    }
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] & f->Amask) != f->Amask) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

std::size_t SdlImageCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<int>()(k.id);
    h = h * 31U + std::hash<int>()(k.width);
    return h * 31U + std::hash<int>()(k.height);
}

SdlImageCache::SdlImageCache(SDL_Renderer* renderer, int screenWidth, int screenHeight)
    : renderer_(renderer), maxScaledPixels_(static_cast<long long>(maxScaledScreens) *
                                            std::max(1, screenWidth) * std::max(1, screenHeight)) {}

SdlImageCache::~SdlImageCache() {
    for (Scaled& s : scaled_) {
        SDL_DestroyTexture(s.texture);
    }
    for (auto& [id, src] : sources_) {
        if (src.texture != nullptr) {
            SDL_DestroyTexture(src.texture);
        }
        if (src.pixels != nullptr) {
            SDL_FreeSurface(src.pixels);
        }
    }
}

SdlImageCache::Source& SdlImageCache::source(const Image& image) {
    const auto it = sources_.find(image.id);
    if (it != sources_.end()) {
        return it->second;
    }
    Source& src = sources_.emplace(image.id, Source{}).first->second;
    if (load(src, image)) {
        src.opaque = allOpaque(src.pixels);
    }
    return src;
}

bool SdlImageCache::load(Source& src, const Image& image) {
    if (src.pixels != nullptr) {
        return true;
    }
    if (src.failed) {
        return false;
    }
    if (SDL_Surface* loaded = IMG_Load(image.path.c_str())) {
        // Stretched copies keep the format SDL gives the picture's texture: blits from it take the same path,
        // so blending rounds the same way as drawing the texture stretched. The texture itself is only asked
        // for its format here.
        if (SDL_Texture* probe = SDL_CreateTextureFromSurface(renderer_, loaded)) {
            Uint32 format = 0;
            if (SDL_QueryTexture(probe, &format, nullptr, nullptr, nullptr) == 0) {
                src.pixels = SDL_ConvertSurfaceFormat(loaded, format, 0);
            }
            SDL_DestroyTexture(probe);
        }
        SDL_FreeSurface(loaded);
    }
    if (src.pixels == nullptr) {
        src.failed = true;
        Log::error("Cannot load the picture " + image.path + ": " + IMG_GetError());
        return false;
    }
    src.width = src.pixels->w;
    src.height = src.pixels->h;
    return true;
}

SDL_Texture* SdlImageCache::fullSize(Source& src) {
    if (src.texture == nullptr && src.pixels != nullptr) {
        src.texture = SDL_CreateTextureFromSurface(renderer_, src.pixels);
        if (src.texture != nullptr) {
            SDL_SetTextureBlendMode(src.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(src.texture, SDL_ScaleModeLinear);
        }
    }
    return src.texture;
}

SDL_Texture* SdlImageCache::stretch(const Source& src, int width, int height) {
    const Uint32 format = src.pixels->format->format;
    if (src.pixels->format->BytesPerPixel != 4) {
        return nullptr; // the filter works on 32-bit pixels only
    }
    SDL_Texture* t = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (t == nullptr) {
        return nullptr;
    }
    void* pixels = nullptr;
    int pitch = 0;
    bool ok = false;
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
        // The same filter SDL applies when it stretches while drawing, so the pixels come out the same.
        if (SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, format)) {
            ok = SDL_SoftStretchLinear(src.pixels, nullptr, dst, nullptr) == 0;
            SDL_FreeSurface(dst);
        }
        SDL_UnlockTexture(t);
    }
    if (!ok) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

void SdlImageCache::evict(std::size_t incoming) {
    while (!scaled_.empty() && bytes_ + incoming > maxScaledBytes) {
        Scaled& old = scaled_.back();
        SDL_DestroyTexture(old.texture);
        bytes_ -= old.bytes;
        index_.erase(old.key);
        scaled_.pop_back();
    }
}

SdlImageCache::Drawable SdlImageCache::get(const Image& image, int width, int height) {
    Source& src = source(image);
    Drawable d{nullptr, src.opaque, false};
    if (src.failed) {
        return d;
    }
    const Key key{image.id, width, height};
    if (const auto it = index_.find(key); it != index_.end()) {
        scaled_.splice(scaled_.begin(), scaled_, it->second);
        d.texture = it->second->texture;
        d.exact = true;
        return d;
    }
    if (!load(src, image)) {
        return d;
    }
    if (width == src.width && height == src.height) {
        d.texture = fullSize(src);
        d.exact = true;
        return d;
    }
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > maxScaledPixels_) {
        d.texture = fullSize(src);
        return d;
    }
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4U;
    evict(bytes);
    SDL_Texture* t = stretch(src, width, height);
    if (t == nullptr) {
        d.texture = fullSize(src);
        return d;
    }
    scaled_.push_front(Scaled{key, t, bytes});
    index_[key] = scaled_.begin();
    bytes_ += bytes;
    if (src.texture == nullptr &&
        static_cast<std::size_t>(src.pixels->pitch) * static_cast<std::size_t>(src.pixels->h) >
            keepSourceBytes) {
        SDL_FreeSurface(src.pixels);
        src.pixels = nullptr;
    }
    d.texture = t;
    d.exact = true;
    return d;
}

} // namespace qb
