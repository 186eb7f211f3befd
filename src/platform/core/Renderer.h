// The interface through which a backend draws a frame, measures texts and reads pictures.
#pragma once

#include "platform/core/DrawItem.h"
#include "platform/core/Math.h"
#include "platform/core/Picture.h"

#include <string>
#include <vector>

namespace qb {

// Draws a frame of DrawItems. Backends: the SDL window/headless renderer, later a web canvas.
class Renderer {
  public:
    Renderer() = default;
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    Renderer(Renderer&&) = delete;
    Renderer& operator=(Renderer&&) = delete;

    // Draws the items; when `capturePath` is not empty, writes the frame to that PNG before presenting it.
    // Returns false if the capture failed.
    virtual bool render(const std::vector<DrawItem>& items, const std::string& capturePath) = 0;
    // Laid-out size in pixels of a text at a font size, wrapped at `wrapWidth` pixels (0 = no wrap).
    [[nodiscard]] virtual Vec2 measureText(const std::string& text, float fontPixels,
                                           float wrapWidth) const = 0;

    // A picture about to be shown, such as the clock's next digits: a renderer that decodes pictures in the
    // background starts on it now, so the frame that first shows it need not wait.
    virtual void prepare(const Image& /*image*/) {}
    // Draws the items as render() does and hands back the pixels; false where this renderer keeps none.
    virtual bool drawPicture(const std::vector<DrawItem>& /*items*/, Picture& /*out*/) { return false; }
    // Reads a PNG file into pixels; false (with a log line) when it cannot.
    virtual bool readPicture(const std::string& /*path*/, Picture& /*out*/) const { return false; }
};

// Estimates text size without a font; for tests and runs that draw nothing.
Vec2 estimateTextSize(const std::string& text, float fontPixels, float wrapWidth);

} // namespace qb
