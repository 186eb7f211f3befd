#pragma once

#include "platform/core/Renderer.h"

#include <string>
#include <vector>

namespace qb {

// Draws frames on the page's canvas through its 2D context. Pictures are decoded by the browser from the
// packaged files the first time they are drawn; text uses the canvas's own fonts (the page's font stack,
// Japanese-capable), laid out by the same line breaking for measuring and drawing.
class WebRenderer final : public Renderer {
  public:
    // `canvasSelector`: CSS selector of the canvas, e.g. "#screen".
    explicit WebRenderer(const std::string& canvasSelector);

    bool render(const std::vector<DrawItem>& items, const std::string& capturePath) override;
    [[nodiscard]] Vec2 measureText(const std::string& text, float fontPixels, float wrapWidth) const override;

    // Pictures still being decoded: the host keeps drawing until they have arrived.
    [[nodiscard]] bool picturesPending() const;

  private:
    bool ok_ = false;
};

} // namespace qb
