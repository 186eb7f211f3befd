#pragma once

#include "platform/Renderer.h"
#include "platform/sdl/SdlImageCache.h"
#include "platform/sdl/SdlTextLayout.h"

#include <SDL.h>

#include <chrono>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace qb {

// Draws frames with SDL's software renderer into a picture of the emulated screen's size. The same picture
// is captured and, in a window, shown scaled; so a headless run draws exactly what a window shows.
class SdlRenderer final : public Renderer {
  public:
    // Text textures kept between frames; the least recently drawn go first.
    static constexpr std::size_t maxCachedTexts = 256;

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
    // Frames drawn so far, and when the last one was finished (before any capture of it was written).
    [[nodiscard]] long framesDrawn() const { return framesDrawn_; }
    [[nodiscard]] std::chrono::steady_clock::time_point lastDrawnAt() const { return lastDrawnAt_; }

    // The last drawn frame.
    [[nodiscard]] SDL_Surface* frame() const { return surface_; }
    // The line breaking behind measureText and drawing (tests count its measuring).
    [[nodiscard]] const SdlTextLayout& textLayout() const { return layout_; }

  private:
    struct TextEntry {
        std::string key;
        SdlTextLayout::Lines lines;
        std::vector<SDL_Texture*> textures; // one per line, made when first drawn
        bool drawn = false;
    };

    void draw(const std::vector<DrawItem>& items);
    void drawImage(const DrawItem& item);
    void drawRect(const DrawItem& item);
    void drawText(const DrawItem& item);
    // `maxLines` 0: every line; else at most that many (see SdlTextLayout::layout).
    TextEntry& text(const std::string& text, int pixels, int wrapWidth, int maxLines) const;
    bool markHidden(const std::vector<DrawItem>& items);
    static int pixelsOf(float fontPixels);

    bool onlyCaptures_ = false;
    long framesDrawn_ = 0;
    std::chrono::steady_clock::time_point lastDrawnAt_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlImageCache> images_;
    std::vector<char> hidden_;     // per item of the frame: wholly covered by a later opaque picture
    std::vector<SDL_Rect> covers_; // the opaque pictures met so far, walking the frame from the front
    // The layout cache serves measureText too, hence mutable.
    mutable SdlTextLayout layout_;
    mutable std::list<TextEntry> texts_;
    mutable std::unordered_map<std::string, std::list<TextEntry>::iterator> textIndex_;
};

} // namespace qb
