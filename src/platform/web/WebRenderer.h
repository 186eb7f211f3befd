// Draws the frames on the page's canvas, only where they changed.
#pragma once

#include "platform/core/Renderer.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace qb {

// Draws frames on the page's canvas through its 2D context. Pictures are decoded by the browser from the
// packaged files the first time they are drawn; text uses the canvas's own fonts (the page's font stack,
// Japanese-capable), laid out by the same line breaking for measuring and drawing. A frame is drawn over
// the last one: only where items changed (or a picture arrived) are the pixels drawn again, and a frame
// that changes nothing touches the canvas not at all. A large picture no frame has drawn for a while is
// released (its screen is gone); should it come back, it is decoded again while the last frame stays.
class WebRenderer final : public Renderer {
  public:
    // Rectangles drawn again in one frame, at most; more are joined into one.
    static constexpr std::size_t maxDamageRects = 12;
    // Only pictures this large (1 MB decoded) are released, a screen's backgrounds and panels: small ones
    // cost little to keep and come and go with a turn of play.
    static constexpr int largePicture = 512 * 512;
    // Frames rendered without a large picture before it is released: a second of animation; a still screen
    // releases those its last frame did not draw.
    static constexpr int staleFrames = 60;

    // Device-pixel rectangle [x0, x1) x [y0, y1).
    struct Box {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        [[nodiscard]] bool empty() const { return x1 <= x0 || y1 <= y0; }
    };

    // `canvasSelector`: CSS selector of the canvas, e.g. "#screen".
    explicit WebRenderer(const std::string& canvasSelector);
    ~WebRenderer() override;
    WebRenderer(const WebRenderer&) = delete;
    WebRenderer& operator=(const WebRenderer&) = delete;
    WebRenderer(WebRenderer&&) = delete;
    WebRenderer& operator=(WebRenderer&&) = delete;

    bool render(const std::vector<DrawItem>& items, const std::string& capturePath) override;
    [[nodiscard]] Vec2 measureText(const std::string& text, float fontPixels, float wrapWidth) const override;
    void prepare(const Image& image) override;

    // Pictures still being decoded.
    [[nodiscard]] bool picturesPending() const;
    // Pictures being decoded or scaled down, or to be drawn again where they show: frames are to come.
    [[nodiscard]] bool picturesBusy() const;
    // Lets go of the pictures decoded early for the first screen (before main(), from the packer's list)
    // that it did not draw; each is logged, as the list is then wrong.
    void forgetEarlyPictures();
    // The screen stands still: the large pictures its last frame did not draw are released.
    void releaseHidden();
    // The screen stands still after a run of frames: the canvas is set up anew, which lets the browser drop
    // the display copies it keeps of an animated canvas, and `items` (the frame shown) are drawn on it whole.
    void renew(const std::vector<DrawItem>& items);
    // Called when a picture has been decoded, so the host draws the frame again with it.
    void setOnPictureArrived(std::function<void()> hook);
    // The next frame is drawn whole, as the first one is.
    void invalidate() { shownValid_ = false; }
    // Frames that drew anything on the canvas, and the pixels the last of them drew.
    [[nodiscard]] long paints() const { return paints_; }
    [[nodiscard]] long long lastDamage() const { return lastDamage_; }

  private:
    struct Shown {
        DrawItem item;
        bool ready = true; // a picture that was decoded when drawn
        Box extent;        // the pixels it may touch
    };

    [[nodiscard]] Box extentOf(const DrawItem& item) const;
    void findDamage(const std::vector<Shown>& now);
    void addDamage(const Box& b);
    void draw(const DrawItem& item);

    bool ok_ = false;
    int width_ = 0;
    int height_ = 0;
    std::vector<Shown> shown_; // the frame on the canvas
    bool shownValid_ = false;
    std::vector<Box> damage_;
    long paints_ = 0;
    long long lastDamage_ = 0;
};

} // namespace qb
