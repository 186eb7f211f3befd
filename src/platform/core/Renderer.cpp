// The estimate of a text's size without a font, for tests and runs that draw nothing.
#include "platform/core/Renderer.h"

#include <algorithm>

namespace qb {

Vec2 estimateTextSize(const std::string& text, float fontPixels, float wrapWidth) {
    float lineW = 0.0F;
    float maxW = 0.0F;
    int lines = text.empty() ? 0 : 1;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            maxW = std::max(maxW, lineW);
            lineW = 0.0F;
            ++lines;
            ++i;
            continue;
        }
        // UTF-8 lead byte: wide (CJK) glyphs for 3-byte sequences, narrow otherwise.
        std::size_t len = c < 0x80 ? 1 : (c >> 5U) == 0x6 ? 2 : (c >> 4U) == 0xE ? 3 : 4;
        const float w = len >= 3 ? fontPixels : fontPixels * 0.55F;
        if (wrapWidth > 0.0F && lineW + w > wrapWidth && lineW > 0.0F) {
            maxW = std::max(maxW, lineW);
            lineW = 0.0F;
            ++lines;
        }
        lineW += w;
        i += len;
    }
    maxW = std::max(maxW, lineW);
    return {maxW, static_cast<float>(lines) * fontPixels * 1.3F};
}

} // namespace qb
