// Line breaking of any bytes as text (a server's news reaches it as sent): every line keeps within the wrap
// width unless it is a single character, no character is lost or added, and a layout cut to a number of
// lines has no more of them and ends in an ellipsis.
#include "FuzzApp.h"

#include "platform/core/Log.h"
#include "platform/sdl/SdlTextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace {

// What breaking lines may take away: spaces where a line breaks, and the line breaks themselves.
std::string withoutBreaks(std::string s) {
    s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n'; }),
            s.end());
    return s;
}

std::size_t codepoints(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

// Kept to the end of the process, as the font library is.
qb::SdlTextLayout& layout() {
    static qb::SdlTextLayout made(qb::SdlTextLayout::findFont(QUIBBET_SOURCE_CONTENT));
    return made;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    qb::Log::setEcho(false);
    if (TTF_Init() != 0 || !layout().available()) {
        qb::fuzz::fail("no font");
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const int pixels = 8 + data[0] % 33;
    const int wrap = data[1] % 4 == 0 ? 0 : 1 + data[1] * 3;
    const int maxLines = data[2] % 6;
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);
    const qb::SdlTextLayout::Lines lines = layout().layout(text, pixels, wrap, maxLines);
    if (lines.text.size() != lines.widths.size()) {
        qb::fuzz::fail("a width for each line");
    }
    if (maxLines > 0 && lines.text.size() > static_cast<std::size_t>(maxLines)) {
        qb::fuzz::fail("more lines than asked for");
    }
    std::string joined;
    for (std::size_t i = 0; i < lines.text.size(); ++i) {
        const std::string& line = lines.text[i];
        if (wrap > 0 && lines.widths[i] > wrap && codepoints(line) > 1) {
            qb::fuzz::fail("a line of " + std::to_string(lines.widths[i]) + " px in a width of " +
                           std::to_string(wrap));
        }
        joined += line;
    }
    if (lines.cut) {
        const std::string dots = "\xE2\x80\xA6";
        const std::string& last = lines.text.back();
        if (last.size() < dots.size() || last.compare(last.size() - dots.size(), dots.size(), dots) != 0) {
            qb::fuzz::fail("a cut text without its ellipsis");
        }
    } else if (withoutBreaks(joined) != withoutBreaks(text)) {
        qb::fuzz::fail("characters lost or added in breaking the lines");
    }
    return 0;
}
