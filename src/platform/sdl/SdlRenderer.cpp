#include "platform/sdl/SdlRenderer.h"

#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/sdl/SdlBlendFill.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace qb {

namespace {

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F));
}

void modulate(SDL_Texture* t, const Color& c) {
    SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(t, channel(c.a));
}

// The pixels the software renderer fills for a picture: the rectangle cut to whole pixels, as it does,
// within the screen. Empty when it draws nothing.
SDL_Rect imagePixels(const PixelRect& r, int screenW, int screenH) {
    const SDL_FRect f{r.x, r.y, r.w, r.h};
    const SDL_FRect screen{0.0F, 0.0F, static_cast<float>(screenW), static_cast<float>(screenH)};
    if (!SDL_HasIntersectionF(&f, &screen)) {
        return {};
    }
    const SDL_Rect cut{static_cast<int>(r.x), static_cast<int>(r.y), std::max(static_cast<int>(r.w), 1),
                       std::max(static_cast<int>(r.h), 1)};
    const SDL_Rect whole{0, 0, screenW, screenH};
    SDL_Rect out{};
    return SDL_IntersectRect(&cut, &whole, &out) == SDL_TRUE ? out : SDL_Rect{};
}

// A rectangle that holds every pixel an item may touch, whatever way it is cut to whole pixels.
SDL_Rect bounds(const PixelRect& r) {
    const auto x0 = static_cast<int>(std::floor(r.x)) - 1;
    const auto y0 = static_cast<int>(std::floor(r.y)) - 1;
    const auto x1 = static_cast<int>(std::ceil(r.x + std::max(r.w, 1.0F))) + 1;
    const auto y1 = static_cast<int>(std::ceil(r.y + std::max(r.h, 1.0F))) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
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
    images_ = std::make_unique<SdlImageCache>(renderer_, width, height);
}

SdlRenderer::~SdlRenderer() {
    for (auto& e : texts_) {
        for (SDL_Texture* t : e.textures) {
            if (t != nullptr) {
                SDL_DestroyTexture(t);
            }
        }
    }
    images_.reset();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
}

int SdlRenderer::pixelsOf(float fontPixels) {
    return std::max(1, static_cast<int>(std::lround(fontPixels)));
}

SdlRenderer::TextEntry& SdlRenderer::text(const std::string& text, int pixels, int wrapWidth,
                                          int maxLines) const {
    std::string key = std::to_string(pixels) + "/" + std::to_string(wrapWidth) + "/" +
                      std::to_string(maxLines) + "/" + text;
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
    texts_.push_front(TextEntry{key, layout_.layout(text, pixels, wrapWidth, maxLines), {}, false});
    textIndex_[key] = texts_.begin();
    return texts_.front();
}

Vec2 SdlRenderer::measureText(const std::string& text, float fontPixels, float wrapWidth) const {
    if (!layout_.available()) {
        return estimateTextSize(text, fontPixels, wrapWidth);
    }
    const int wrap = wrapWidth > 0.0F ? std::max(1, static_cast<int>(std::lround(wrapWidth))) : 0;
    const TextEntry& e = this->text(text, pixelsOf(fontPixels), wrap, 0);
    return {static_cast<float>(e.lines.width()), static_cast<float>(e.lines.height())};
}

void SdlRenderer::drawImage(const DrawItem& item) {
    if (item.image == nullptr) {
        return;
    }
    // Both edges go to the nearest pixel boundary, so pictures that meet, or meet the screen's edge, leave
    // no gap of a pixel between them (a width cut on its own would).
    const float left = std::round(item.rect.x);
    const float top = std::round(item.rect.y);
    const int w = std::max(static_cast<int>(std::round(item.rect.x + item.rect.w) - left), 1);
    const int h = std::max(static_cast<int>(std::round(item.rect.y + item.rect.h) - top), 1);
    const SDL_FRect dst{left, top, static_cast<float>(w), static_cast<float>(h)};
    const SDL_FRect screen{0.0F, 0.0F, static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
    if (!SDL_HasIntersectionF(&dst, &screen)) {
        return;
    }
    // A picture of exactly the drawn size is blitted without stretching.
    const SdlImageCache::Drawable d = images_->get(*item.image, w, h);
    if (d.texture == nullptr) {
        return;
    }
    modulate(d.texture, item.color);
    // Blending a fully opaque picture at full alpha gives its own pixels; copying them is cheaper.
    const bool copy = d.exact && d.opaque && channel(item.color.a) == 255;
    SDL_SetTextureBlendMode(d.texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer_, d.texture, nullptr, &dst);
}

void SdlRenderer::drawRect(const DrawItem& item) {
    const Color& c = item.color;
    // Cut to whole pixels as the software renderer cuts a filled rectangle.
    const SDL_Rect cut{static_cast<int>(item.rect.x), static_cast<int>(item.rect.y),
                       std::max(static_cast<int>(item.rect.w), 1),
                       std::max(static_cast<int>(item.rect.h), 1)};
    SDL_RenderFlush(renderer_); // what is queued lies under the rectangle
    if (blendFillArgb8888(surface_, cut, channel(c.r), channel(c.g), channel(c.b), channel(c.a))) {
        return;
    }
    SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    const SDL_FRect r{item.rect.x, item.rect.y, item.rect.w, item.rect.h};
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderer::drawText(const DrawItem& item) {
    if (!layout_.available()) {
        return;
    }
    const int pixels = pixelsOf(item.fontPixels);
    const int wrap =
        item.wrap && item.rect.w > 0.0F ? std::max(1, static_cast<int>(std::lround(item.rect.w))) : 0;
    // Lines that would fall below the box are not laid out: the last line that fits ends in an ellipsis.
    // One line is always shown, as a label in a box lower than its font would otherwise vanish.
    const int skip = layout_.lineSkip(pixels);
    // Half a pixel of slack: a box that follows its text's height may come out a hair short of it.
    const int maxLines =
        skip > 0 && item.rect.h > 0.0F
            ? std::max(1, static_cast<int>(std::floor((item.rect.h + 0.5F) / static_cast<float>(skip))))
            : 0;
    TextEntry& e = text(item.text, pixels, wrap, maxLines);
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

bool SdlRenderer::markHidden(const std::vector<DrawItem>& items) {
    // Pictures and rectangles under an opaque picture drawn at full alpha are overwritten pixel for pixel,
    // as screens stack over others; texts are always drawn.
    const SDL_Rect whole{0, 0, surface_->w, surface_->h};
    hidden_.assign(items.size(), 0);
    covers_.clear();
    bool screenCovered = false;
    for (std::size_t i = items.size(); i-- > 0;) {
        const DrawItem& item = items[i];
        if (item.kind == DrawItem::Kind::Text ||
            (item.kind == DrawItem::Kind::Image && item.image == nullptr)) {
            continue;
        }
        SDL_Rect b = bounds(item.rect);
        SDL_Rect onScreen{};
        if (SDL_IntersectRect(&b, &whole, &onScreen) == SDL_FALSE) {
            hidden_[i] = 1;
            continue;
        }
        bool covered = false;
        for (const SDL_Rect& c : covers_) {
            if (contains(c, onScreen)) {
                covered = true;
                break;
            }
        }
        if (covered) {
            hidden_[i] = 1;
            continue;
        }
        if (item.kind == DrawItem::Kind::Image && channel(item.color.a) == 255 &&
            images_->opaque(*item.image)) {
            const SDL_Rect p = imagePixels(item.rect, surface_->w, surface_->h);
            if (p.w > 0 && p.h > 0) {
                covers_.push_back(p);
                screenCovered = screenCovered || contains(p, whole);
            }
        }
    }
    return screenCovered;
}

bool SdlRenderer::render(const std::vector<DrawItem>& items, const std::string& capturePath) {
    if (renderer_ == nullptr) {
        return false;
    }
    if (onlyCaptures_ && capturePath.empty()) {
        return true;
    }
    draw(items);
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

bool SdlRenderer::drawPicture(const std::vector<DrawItem>& items, Picture& out) {
    if (renderer_ == nullptr) {
        return false;
    }
    draw(items);
    out.width = surface_->w;
    out.height = surface_->h;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface_->pitch);
        std::copy(row, row + out.width, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
    }
    return true;
}

bool SdlRenderer::readPicture(const std::string& path, Picture& out) const {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        Log::error("Cannot read the picture " + path + ": " + IMG_GetError());
        return false;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb == nullptr) {
        Log::error("Cannot convert the picture " + path + ": " + SDL_GetError());
        return false;
    }
    out.width = argb->w;
    out.height = argb->h;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * argb->pitch);
        std::copy(row, row + out.width, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * out.width);
    }
    SDL_FreeSurface(argb);
    return true;
}

void SdlRenderer::draw(const std::vector<DrawItem>& items) {
    if (!markHidden(items)) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (hidden_[i] != 0) {
            continue;
        }
        const DrawItem& item = items[i];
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
    ++framesDrawn_;
    lastDrawnAt_ = std::chrono::steady_clock::now();
}

} // namespace qb
