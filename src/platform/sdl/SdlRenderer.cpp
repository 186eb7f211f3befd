#include "platform/sdl/SdlRenderer.h"

#include "platform/Image.h"
#include "platform/Log.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); }

void modulate(SDL_Texture* t, const Color& c) {
    SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(t, channel(c.a));
}

} // namespace

SdlRenderer::SdlRenderer(int width, int height, const std::string& fontPath) : layout_(fontPath) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_ != nullptr) {
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    if (renderer_ == nullptr) {
        Log::error(std::string("Cannot create the renderer: ") + SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    for (auto& e : texts_) {
        for (SDL_Texture* t : e.textures) {
            if (t != nullptr) {
                SDL_DestroyTexture(t);
            }
        }
    }
    for (auto& [id, t] : images_) {
        if (t != nullptr) {
            SDL_DestroyTexture(t);
        }
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
}

int SdlRenderer::pixelsOf(float fontPixels) { return std::max(1, static_cast<int>(std::lround(fontPixels))); }

SDL_Texture* SdlRenderer::texture(const Image& image) {
    const auto it = images_.find(image.id);
    if (it != images_.end()) {
        return it->second;
    }
    SDL_Texture* t = nullptr;
    if (SDL_Surface* s = IMG_Load(image.path.c_str())) {
        t = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
    }
    if (t == nullptr) {
        Log::error("Cannot load the picture " + image.path + ": " + IMG_GetError());
    } else {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    images_[image.id] = t;
    return t;
}

SdlRenderer::TextEntry& SdlRenderer::text(const std::string& text, int pixels, int wrapWidth) const {
    std::string key = std::to_string(pixels) + "/" + std::to_string(wrapWidth) + "/" + text;
    const auto it = textIndex_.find(key);
    if (it != textIndex_.end()) {
        texts_.splice(texts_.begin(), texts_, it->second);
        return *it->second;
    }
    while (texts_.size() >= maxCachedTexts) {
        TextEntry& old = texts_.back();
        for (SDL_Texture* t : old.textures) {
            if (t != nullptr) {
                SDL_DestroyTexture(t);
            }
        }
        textIndex_.erase(old.key);
        texts_.pop_back();
    }
    texts_.push_front(TextEntry{key, layout_.layout(text, pixels, wrapWidth), {}, false});
    textIndex_[key] = texts_.begin();
    return texts_.front();
}

Vec2 SdlRenderer::measureText(const std::string& text, float fontPixels, float wrapWidth) const {
    if (!layout_.available()) {
        return estimateTextSize(text, fontPixels, wrapWidth);
    }
    const int wrap = wrapWidth > 0.0F ? std::max(1, static_cast<int>(std::lround(wrapWidth))) : 0;
    const TextEntry& e = this->text(text, pixelsOf(fontPixels), wrap);
    return {static_cast<float>(e.lines.width()), static_cast<float>(e.lines.height())};
}

void SdlRenderer::drawImage(const DrawItem& item) {
    SDL_Texture* t = item.image != nullptr ? texture(*item.image) : nullptr;
    if (t == nullptr) {
        return;
    }
    modulate(t, item.color);
    const SDL_FRect dst{item.rect.x, item.rect.y, item.rect.w, item.rect.h};
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
}

void SdlRenderer::drawRect(const DrawItem& item) {
    const Color& c = item.color;
    SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    const SDL_FRect r{item.rect.x, item.rect.y, item.rect.w, item.rect.h};
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderer::drawText(const DrawItem& item) {
    if (!layout_.available()) {
        return;
    }
    const int pixels = pixelsOf(item.fontPixels);
    const int wrap = item.wrap && item.rect.w > 0.0F ? std::max(1, static_cast<int>(std::lround(item.rect.w))) : 0;
    TextEntry& e = text(item.text, pixels, wrap);
    if (!e.drawn) {
        e.drawn = true;
        for (const std::string& line : e.lines.text) {
            SDL_Texture* t = nullptr;
            if (SDL_Surface* s = layout_.renderLine(line, pixels)) {
                t = SDL_CreateTextureFromSurface(renderer_, s);
                SDL_FreeSurface(s);
            }
            if (t != nullptr) {
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            }
            e.textures.push_back(t);
        }
    }
    // The block of lines sits in the middle of its box.
    float y = item.rect.y + (item.rect.h - static_cast<float>(e.lines.height())) * 0.5F;
    for (std::size_t i = 0; i < e.lines.text.size(); ++i) {
        SDL_Texture* t = e.textures[i];
        if (t != nullptr) {
            int tw = 0;
            int th = 0;
            SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
            const auto w = static_cast<float>(e.lines.widths[i]);
            float x = item.rect.x;
            if (item.align == TextAlign::Center) {
                x += (item.rect.w - w) * 0.5F;
            } else if (item.align == TextAlign::Right) {
                x += item.rect.w - w;
            }
            modulate(t, item.color);
            const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(tw), static_cast<float>(th)};
            SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        }
        y += static_cast<float>(e.lines.lineSkip);
    }
}

bool SdlRenderer::render(const std::vector<DrawItem>& items, const std::string& capturePath) {
    if (renderer_ == nullptr) {
        return false;
    }
    if (onlyCaptures_ && capturePath.empty()) {
        return true;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const DrawItem& item : items) {
        switch (item.kind) {
        case DrawItem::Kind::Image:
            drawImage(item);
            break;
        case DrawItem::Kind::Rect:
            drawRect(item);
            break;
        case DrawItem::Kind::Text:
            drawText(item);
            break;
        }
    }
    SDL_RenderFlush(renderer_);
    if (capturePath.empty()) {
        return true;
    }
    if (IMG_SavePNG(surface_, capturePath.c_str()) != 0) {
        Log::error("Cannot write the screen capture " + capturePath + ": " + IMG_GetError());
        return false;
    }
    Log::info("Screen captured to " + capturePath);
    return true;
}

} // namespace qb
