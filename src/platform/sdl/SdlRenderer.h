// The desktop renderer: frames drawn with SDL's software renderer, again only where items changed.
#pragma once

#include "platform/core/Renderer.h"
#include "platform/sdl/SdlImageCache.h"
#include "platform/sdl/SdlTextLayout.h"

#include <SDL.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qb {

// Draws frames with SDL's software renderer into a picture of the emulated screen's size. The same picture
// is captured and, in a window, shown scaled; so a headless run draws exactly what a window shows. A frame
// is drawn over the last one: only where items changed are the pixels drawn again.
class SdlRenderer final : public Renderer {
  public:
    // Text textures kept between frames; the least recently drawn go first.
    static constexpr std::size_t maxCachedTexts = 256;
    // Rectangles drawn again in one frame, at most; more are joined.
    static constexpr std::size_t maxDamageRects = 12;

    SdlRenderer(int width, int height, const std::string& fontPath);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;
    SdlRenderer(SdlRenderer&&) = delete;
    SdlRenderer& operator=(SdlRenderer&&) = delete;

    [[nodiscard]] bool ok() const { return renderer_ != nullptr; }
    bool render(const std::vector<DrawItem>& items, const std::string& capturePath) override;
    [[nodiscard]] Vec2 measureText(const std::string& text, float fontPixels, float wrapWidth) const override;
    bool drawPicture(const std::vector<DrawItem>& items, Picture& out) override;
    bool readPicture(const std::string& path, Picture& out) const override;

    // Headless runs draw only the frames that are captured: nobody sees the others, and drawing a tall
    // phone screen in software costs tens of milliseconds a frame.
    void setOnlyCaptures(bool only) { onlyCaptures_ = only; }
    // Frames drawn so far.
    [[nodiscard]] long framesDrawn() const { return framesDrawn_; }
    // Called as each frame is finished, before any capture of it is written.
    void setOnDrawn(std::function<void()> onDrawn) { onDrawn_ = std::move(onDrawn); }

    // The last drawn frame.
    [[nodiscard]] SDL_Surface* frame() const { return surface_; }
    // The parts of the frame drawn since the last call (few rectangles), for a window to copy only those.
    std::vector<SDL_Rect> takeChanged();
    // Every frame drawn whole, as the first one is; for comparing the two ways.
    void setRedrawAll(bool all) { redrawAll_ = all; }
    // Of the last frame: pixels drawn again, and items drawn (an item once for each rectangle it meets).
    [[nodiscard]] long long pixelsDrawn() const { return pixelsDrawn_; }
    [[nodiscard]] int itemsDrawn() const { return itemsDrawn_; }
    [[nodiscard]] const SdlImageCache& images() const { return *images_; }
    // The line breaking behind measureText and drawing (tests count its measuring).
    [[nodiscard]] const SdlTextLayout& textLayout() const { return layout_; }
    // A text with a character the game's font lacks (the font holds only what the game's own texts use;
    // a server's news may use any kanji) is set in this font instead; by default the first of
    // fallbackFonts that is installed. "" : none.
    void setFallbackFont(std::string path);
    static const std::vector<std::string>& fallbackFonts();
    // A text with no Japanese in it is set in the proportional Latin face of the content's fonts/latin
    // folder, when there is one: the game's rounded face draws every Latin letter one width. "" : none.
    // Set it before the first text is drawn.
    void setLatinFont(std::string path);
    [[nodiscard]] const std::string& latinFontPath() const { return latinPath_; }
    static std::string latinFontBeside(const std::string& fontPath);

  private:
    struct TextEntry {
        std::string key;
        SdlTextLayout::Lines lines;
        std::vector<SDL_Texture*> textures; // one per line, made when first drawn
        bool drawn = false;
        SdlTextLayout* layout = nullptr; // the font it is set in
    };

    // Where an item lands: the pixels it may touch, and for a picture what is drawn.
    struct Placed {
        SDL_Rect extent{}; // within the screen; empty when it draws nothing
        SdlImageCache::Drawable image;
        SDL_FRect dst{};
    };

    void draw(const std::vector<DrawItem>& items);
    void place(const std::vector<DrawItem>& items);
    void findDamage(const std::vector<DrawItem>& items);
    static bool samePlaced(const Placed& a, const Placed& b);
    // `hidden`: only where it lands; nothing is loaded for it.
    void placeImage(const DrawItem& item, bool hidden, Placed& p);
    void drawImage(const DrawItem& item, const Placed& p);
    void drawRect(const DrawItem& item);
    // With `extent`, only adds the pixels the lines cover to it.
    void drawText(const DrawItem& item, SDL_Rect* extent);
    // `maxLines` 0: every line; else at most that many (see SdlTextLayout::layout).
    TextEntry& text(const std::string& text, int pixels, int wrapWidth, int maxLines) const;
    // The game's font, or the fallback when the text has a character the game's font lacks.
    SdlTextLayout& layoutFor(const std::string& text) const;
    bool markHidden(const std::vector<DrawItem>& items);
    static int pixelsOf(float fontPixels);

    bool onlyCaptures_ = false;
    long framesDrawn_ = 0;
    std::function<void()> onDrawn_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlImageCache> images_;
    std::vector<char> hidden_;     // per item of the frame: wholly covered by a later opaque picture
    std::vector<SDL_Rect> covers_; // the opaque pictures met so far, walking the frame from the front
    std::vector<Placed> placed_;   // per item of the frame
    // The frame on the screen: its items and where they landed.
    std::vector<DrawItem> shownItems_;
    std::vector<Placed> shownPlaced_;
    bool shownValid_ = false;
    bool redrawAll_ = false;
    std::vector<SDL_Rect> damage_;  // to draw again in this frame
    std::vector<SDL_Rect> changed_; // drawn since takeChanged()
    SDL_Rect clip_{};               // the rectangle being drawn again
    long long pixelsDrawn_ = 0;
    int itemsDrawn_ = 0;
    // The layout cache serves measureText too, hence mutable.
    mutable SdlTextLayout layout_;
    mutable TTF_Font* coverage_ = nullptr; // the game's font at one size, asked which characters it has
    mutable std::unique_ptr<SdlTextLayout> fallback_;
    mutable bool fallbackChosen_ = false;
    mutable std::string fallbackPath_;
    mutable std::string latinPath_;
    mutable TTF_Font* latinCoverage_ = nullptr;
    mutable std::unique_ptr<SdlTextLayout> latin_;
    [[nodiscard]] SdlTextLayout* latinLayoutFor(const std::string& text) const;
    mutable std::list<TextEntry> texts_;
    mutable std::unordered_map<std::string, std::list<TextEntry>::iterator> textIndex_;
};

} // namespace qb
