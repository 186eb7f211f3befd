// Placing a frame's items, finding what changed since the last frame, and drawing pictures, boxes and texts.
#include "platform/sdl/SdlRenderer.h"

#include "platform/core/Image.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlBlendFill.h"
#include "platform/sdl/SdlPng.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

namespace qb {

namespace {

Uint8 channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F));
}

void modulate(SDL_Texture* t, const Color& c) {
    SDL_SetTextureColorMod(t, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(t, channel(c.a));
}

// The pixels a picture or a filled rectangle is drawn to. Both edges go to the nearest pixel boundary, so
// items that meet, or meet the screen's edge, leave no gap of a pixel between them (a width cut on its own
// would: a panel as wide as a 720 px screen whose width comes out at 719.99 left the last column bare).
SDL_Rect picturePixels(const PixelRect& r) {
    const float left = std::round(r.x);
    const float top = std::round(r.y);
    const int w = std::max(static_cast<int>(std::round(r.x + r.w) - left), 1);
    const int h = std::max(static_cast<int>(std::round(r.y + r.h) - top), 1);
    return {static_cast<int>(left), static_cast<int>(top), w, h};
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

bool meets(const SDL_Rect& a, const SDL_Rect& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && SDL_HasIntersection(&a, &b) == SDL_TRUE;
}

long long area(const SDL_Rect& r) {
    return static_cast<long long>(r.w) * r.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (a.w <= 0 || a.h <= 0) {
        return b;
    }
    if (b.w <= 0 || b.h <= 0) {
        return a;
    }
    SDL_Rect out{};
    SDL_UnionRect(&a, &b, &out);
    return out;
}

bool sameItem(const DrawItem& a, const DrawItem& b) {
    return a.kind == b.kind && a.image == b.image && a.rect.x == b.rect.x && a.rect.y == b.rect.y &&
           a.rect.w == b.rect.w && a.rect.h == b.rect.h && a.color.r == b.color.r && a.color.g == b.color.g &&
           a.color.b == b.color.b && a.color.a == b.color.a && a.fontPixels == b.fontPixels &&
           a.align == b.align && a.wrap == b.wrap && a.text == b.text;
}

// Rectangles to draw again: overlapping ones become one, and beyond `most` the pair whose union adds the
// fewest pixels is joined, so that a frame makes a few passes over its items at most.
void mergeRects(std::vector<SDL_Rect>& rects, std::size_t most) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (SDL_HasIntersection(&rects[i], &rects[j]) == SDL_TRUE) {
                    rects[i] = unite(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
    while (rects.size() > most) {
        std::size_t bi = 0;
        std::size_t bj = 1;
        long long best = -1;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const long long grown = area(unite(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                if (best < 0 || grown < best) {
                    best = grown;
                    bi = i;
                    bj = j;
                }
            }
        }
        rects[bi] = unite(rects[bi], rects[bj]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
        mergeRects(rects, rects.size()); // the union may now overlap others
    }
}

} // namespace

SdlRenderer::SdlRenderer(int width, int height, const std::string& fontPath)
    : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
      layout_(fontPath), latinPath_(latinFontBeside(fontPath)) {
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
    if (coverage_ != nullptr) {
        TTF_CloseFont(coverage_);
    }
    if (latinCoverage_ != nullptr) {
        TTF_CloseFont(latinCoverage_);
    }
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

const std::vector<std::string>& SdlRenderer::fallbackFonts() {
    // The whole of the game's own typeface first, then common Japanese fonts.
    static const std::vector<std::string> fonts{"/usr/share/fonts/truetype/motoya-l-maruberi/MTLmr3m.ttf",
                                                "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                                                "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                                                "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf"};
    return fonts;
}

void SdlRenderer::setFallbackFont(std::string path) {
    fallbackPath_ = std::move(path);
    fallbackChosen_ = true;
    fallback_.reset();
}

std::string SdlRenderer::latinFontBeside(const std::string& fontPath) {
    if (fontPath.empty()) {
        return {};
    }
    std::error_code ec;
    std::vector<std::filesystem::path> found;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(fontPath).parent_path() / "latin", ec)) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file(ec) && (ext == ".ttf" || ext == ".otf")) {
            found.push_back(e.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found.empty() ? std::string{} : found.front().string();
}

void SdlRenderer::setLatinFont(std::string path) {
    latinPath_ = std::move(path);
    latin_.reset();
    if (latinCoverage_ != nullptr) {
        TTF_CloseFont(latinCoverage_);
        latinCoverage_ = nullptr;
    }
}

SdlTextLayout* SdlRenderer::latinLayoutFor(const std::string& text) const {
    if (latinPath_.empty()) {
        return nullptr;
    }
    if (latinCoverage_ == nullptr) {
        latinCoverage_ = TTF_OpenFont(latinPath_.c_str(), 16);
        if (latinCoverage_ == nullptr) {
            Log::error("Cannot open the Latin font " + latinPath_ + ": " + TTF_GetError());
            latinPath_.clear();
            return nullptr;
        }
    }
    for (std::size_t i = 0; i < text.size();) {
        // UTF-8: the lead byte gives the length. A character of the Japanese scripts (or one the Latin face
        // lacks) keeps the whole text in the game's face, so a line never mixes two faces.
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = b < 0x80U ? 1 : b < 0xE0U ? 2 : b < 0xF0U ? 3 : 4;
        Uint32 c = n == 1 ? b : b & (0xFFU >> (n + 1));
        for (std::size_t k = 1; k < n && i + k < text.size(); ++k) {
            c = (c << 6U) | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
        }
        if (c >= 0x2E80U || (c >= 0x20U && TTF_GlyphIsProvided32(latinCoverage_, c) == 0)) {
            return nullptr;
        }
        i += n;
    }
    if (latin_ == nullptr) {
        latin_ = std::make_unique<SdlTextLayout>(latinPath_);
    }
    return latin_.get();
}

SdlTextLayout& SdlRenderer::layoutFor(const std::string& text) const {
    if (SdlTextLayout* latin = latinLayoutFor(text)) {
        return *latin;
    }
    if (coverage_ == nullptr) {
        coverage_ = TTF_OpenFont(layout_.path().c_str(), 16);
        if (coverage_ == nullptr) {
            return layout_;
        }
    }
    bool covered = true;
    for (std::size_t i = 0; i < text.size() && covered;) {
        // UTF-8: the lead byte gives the length; ASCII is always in the font.
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = b < 0x80U ? 1 : b < 0xE0U ? 2 : b < 0xF0U ? 3 : 4;
        if (n > 1 && i + n <= text.size()) {
            Uint32 c = b & (0xFFU >> (n + 1));
            for (std::size_t k = 1; k < n; ++k) {
                c = (c << 6U) | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
            }
            covered = TTF_GlyphIsProvided32(coverage_, c) != 0;
        }
        i += n;
    }
    if (covered) {
        return layout_;
    }
    if (!fallbackChosen_) {
        fallbackChosen_ = true;
        std::error_code ec;
        for (const std::string& p : fallbackFonts()) {
            if (std::filesystem::is_regular_file(p, ec)) {
                fallbackPath_ = p;
                break;
            }
        }
    }
    if (fallback_ == nullptr && !fallbackPath_.empty()) {
        Log::info("A text has characters the game's font lacks; they are set in " + fallbackPath_);
        fallback_ = std::make_unique<SdlTextLayout>(fallbackPath_);
    }
    return fallback_ != nullptr ? *fallback_ : layout_;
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
    SdlTextLayout& layout = layoutFor(text);
    texts_.push_front(TextEntry{key, layout.layout(text, pixels, wrapWidth, maxLines), {}, false, &layout});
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

void SdlRenderer::placeImage(const DrawItem& item, bool hidden, Placed& p) {
    if (item.image == nullptr) {
        return;
    }
    const SDL_Rect dst = picturePixels(item.rect);
    p.dst = SDL_FRect{static_cast<float>(dst.x), static_cast<float>(dst.y), static_cast<float>(dst.w),
                      static_cast<float>(dst.h)};
    const SDL_Rect whole{0, 0, surface_->w, surface_->h};
    if (SDL_IntersectRect(&dst, &whole, &p.extent) == SDL_FALSE) {
        p.extent = SDL_Rect{};
        return;
    }
    if (hidden) {
        return;
    }
    // A picture of exactly the drawn size is blitted without stretching. Of one much larger than what the
    // screen shows of it (a background), only that part is kept.
    const SDL_Rect part{p.extent.x - dst.x, p.extent.y - dst.y, p.extent.w, p.extent.h};
    const bool crop = area(p.extent) * 5 < area(dst) * 4;
    p.image = images_->get(*item.image, dst.w, dst.h, crop ? &part : nullptr);
    if (p.image.cropped) {
        p.dst = SDL_FRect{static_cast<float>(p.extent.x), static_cast<float>(p.extent.y),
                          static_cast<float>(p.extent.w), static_cast<float>(p.extent.h)};
    }
}

void SdlRenderer::drawImage(const DrawItem& item, const Placed& p) {
    const SdlImageCache::Drawable& d = p.image;
    if (d.pixels != nullptr) {
        // Pixels of this frame only, blitted straight onto the frame over what is queued.
        SDL_RenderFlush(renderer_);
        SDL_SetClipRect(surface_, &clip_);
        SDL_SetSurfaceColorMod(d.pixels, channel(item.color.r), channel(item.color.g), channel(item.color.b));
        SDL_SetSurfaceAlphaMod(d.pixels, channel(item.color.a));
        SDL_SetSurfaceBlendMode(d.pixels, SDL_BLENDMODE_BLEND);
        SDL_Rect dst{static_cast<int>(p.dst.x), static_cast<int>(p.dst.y), d.pixels->w, d.pixels->h};
        SDL_BlitSurface(d.pixels, nullptr, surface_, &dst);
        return;
    }
    if (d.texture == nullptr) {
        return;
    }
    modulate(d.texture, item.color);
    // Blending a fully opaque picture at full alpha gives its own pixels; copying them is cheaper.
    const bool copy = d.exact && d.opaque && channel(item.color.a) == 255;
    SDL_SetTextureBlendMode(d.texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer_, d.texture, nullptr, &p.dst);
}

void SdlRenderer::drawRect(const DrawItem& item) {
    const Color& c = item.color;
    const SDL_Rect cut = picturePixels(item.rect);
    SDL_RenderFlush(renderer_); // what is queued lies under the rectangle
    SDL_SetClipRect(surface_, &clip_);
    if (blendFillArgb8888(surface_, cut, channel(c.r), channel(c.g), channel(c.b), channel(c.a))) {
        return;
    }
    SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
    SDL_RenderFillRect(renderer_, &cut);
}

void SdlRenderer::drawText(const DrawItem& item, SDL_Rect* extent) {
    if (!layout_.available()) {
        return;
    }
    const int pixels = pixelsOf(item.fontPixels);
    const int wrap =
        item.wrap && item.rect.w > 0.0F ? std::max(1, static_cast<int>(std::lround(item.rect.w))) : 0;
    // Lines that would fall below the box are not laid out: the last line that fits ends in an ellipsis.
    // One line is always shown, as a label in a box lower than its font would otherwise vanish.
    const int skip = layoutFor(item.text).lineSkip(pixels);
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
            if (SDL_Surface* s = e.layout->renderLine(line, pixels)) {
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
            const SDL_FRect dst{std::round(x), std::round(y), static_cast<float>(tw), static_cast<float>(th)};
            if (extent != nullptr) {
                *extent = unite(*extent, SDL_Rect{static_cast<int>(dst.x), static_cast<int>(dst.y), tw, th});
            } else {
                modulate(t, item.color);
                SDL_RenderCopyF(renderer_, t, nullptr, &dst);
            }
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
            SDL_Rect p{};
            const SDL_Rect drawn = picturePixels(item.rect);
            if (SDL_IntersectRect(&drawn, &whole, &p) == SDL_TRUE) {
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
    // Written straight from the frame's pixels: no converted copy of a whole screen beside it.
    if (std::string why; !SdlPng::save(surface_, capturePath, why)) {
        Log::error("Cannot write the screen capture " + capturePath + ": " + why);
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

void SdlRenderer::place(const std::vector<DrawItem>& items) {
    const SDL_Rect whole{0, 0, surface_->w, surface_->h};
    placed_.assign(items.size(), Placed{});
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        Placed& p = placed_[i];
        switch (item.kind) {
        case DrawItem::Kind::Image:
            placeImage(item, hidden_[i] != 0, p);
            break;
        case DrawItem::Kind::Rect: {
            const SDL_Rect cut = picturePixels(item.rect);
            SDL_IntersectRect(&cut, &whole, &p.extent);
            break;
        }
        case DrawItem::Kind::Text: {
            SDL_Rect lines{};
            drawText(item, &lines);
            SDL_IntersectRect(&lines, &whole, &p.extent);
            break;
        }
        }
    }
}

bool SdlRenderer::samePlaced(const Placed& a, const Placed& b) {
    return a.extent.x == b.extent.x && a.extent.y == b.extent.y && a.extent.w == b.extent.w &&
           a.extent.h == b.extent.h && a.image.texture == b.image.texture && a.image.exact == b.image.exact &&
           (a.image.pixels == nullptr) == (b.image.pixels == nullptr);
}

void SdlRenderer::findDamage(const std::vector<DrawItem>& items) {
    const SDL_Rect whole{0, 0, surface_->w, surface_->h};
    damage_.clear();
    if (redrawAll_ || !shownValid_) {
        damage_.push_back(whole);
        return;
    }
    // The frame is the last one except where an item differs: a pixel that no differing item touches, in
    // either frame, is made by the same items in the same order. Items kept at both ends are matched by
    // place; in between, one for one when as many remain, else all of them count as changed.
    const std::size_t n0 = shownItems_.size();
    const std::size_t n1 = items.size();
    auto same = [&](std::size_t i0, std::size_t i1) {
        return sameItem(shownItems_[i0], items[i1]) && samePlaced(shownPlaced_[i0], placed_[i1]);
    };
    std::size_t head = 0;
    while (head < n0 && head < n1 && same(head, head)) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < n0 - head && tail < n1 - head && same(n0 - 1 - tail, n1 - 1 - tail)) {
        ++tail;
    }
    auto add = [this](const SDL_Rect& r) {
        if (r.w > 0 && r.h > 0) {
            damage_.push_back(r);
        }
    };
    if (n0 - tail - head == n1 - tail - head) {
        for (std::size_t i = head; i < n1 - tail; ++i) {
            if (!same(i, i)) {
                add(shownPlaced_[i].extent);
                add(placed_[i].extent);
            }
        }
    } else {
        for (std::size_t i = head; i < n0 - tail; ++i) {
            add(shownPlaced_[i].extent);
        }
        for (std::size_t i = head; i < n1 - tail; ++i) {
            add(placed_[i].extent);
        }
    }
    if (damage_.empty()) {
        return;
    }
    // A picture stretched while drawing comes out slightly otherwise when cut by a rectangle, so one that is
    // met is drawn again whole.
    for (bool grown = true; grown;) {
        grown = false;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Placed& p = placed_[i];
            if (p.image.texture == nullptr || p.image.exact) {
                continue; // exact pictures and pixels of the frame are cut the same way in any rectangle
            }
            bool met = false;
            bool inside = false;
            for (const SDL_Rect& r : damage_) {
                met = met || meets(r, p.extent);
                inside = inside || contains(r, p.extent);
            }
            if (met && !inside) {
                damage_.push_back(p.extent);
                mergeRects(damage_, maxDamageRects);
                grown = true;
            }
        }
    }
    mergeRects(damage_, maxDamageRects);
    long long total = 0;
    for (const SDL_Rect& r : damage_) {
        total += area(r);
    }
    // Past most of the screen, one pass over it all is cheaper than several.
    if (total * 10 > area(whole) * 6) {
        damage_.assign(1, whole);
    }
}

void SdlRenderer::draw(const std::vector<DrawItem>& items) {
    images_->beginFrame();
    const bool covered = markHidden(items);
    place(items);
    findDamage(items);
    pixelsDrawn_ = 0;
    itemsDrawn_ = 0;
    for (const SDL_Rect& r : damage_) {
        clip_ = r;
        SDL_RenderSetClipRect(renderer_, &clip_);
        if (!covered) {
            SDL_RenderFlush(renderer_);
            SDL_SetClipRect(surface_, &clip_);
            SDL_FillRect(surface_, &clip_, SDL_MapRGBA(surface_->format, 0, 0, 0, 255));
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (hidden_[i] != 0 || !meets(placed_[i].extent, clip_)) {
                continue;
            }
            const DrawItem& item = items[i];
            ++itemsDrawn_;
            switch (item.kind) {
            case DrawItem::Kind::Image:
                drawImage(item, placed_[i]);
                break;
            case DrawItem::Kind::Rect:
                drawRect(item);
                break;
            case DrawItem::Kind::Text:
                drawText(item, nullptr);
                break;
            }
        }
        pixelsDrawn_ += area(r);
        changed_.push_back(r);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderFlush(renderer_);
    SDL_SetClipRect(surface_, nullptr);
    mergeRects(changed_, maxDamageRects);
    shownItems_ = items;
    shownPlaced_ = placed_;
    shownValid_ = true;
    ++framesDrawn_;
    if (onDrawn_) {
        onDrawn_();
    }
}

std::vector<SDL_Rect> SdlRenderer::takeChanged() {
    std::vector<SDL_Rect> out;
    out.swap(changed_);
    return out;
}

} // namespace qb
