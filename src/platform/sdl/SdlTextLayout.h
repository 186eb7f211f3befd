// One font at any pixel size, and the line breaking that measuring and drawing texts share.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace qb {

// One font file at any pixel size, and the line breaking shared by measuring and drawing, so that what
// is measured is what gets drawn. Lines break at spaces between words, between any two CJK characters,
// never before closing punctuation, and inside a word only when the word alone is too wide. Laying out
// takes time in proportion to the text's length: a server's news may be as long as it likes.
class SdlTextLayout {
  public:
    struct Lines {
        std::vector<std::string> text;
        std::vector<int> widths;
        int lineSkip = 0;
        // The text went on beyond the lines asked for; the last line ends in an ellipsis.
        bool cut = false;
        [[nodiscard]] int width() const;
        [[nodiscard]] int height() const { return lineSkip * static_cast<int>(text.size()); }
    };

    // The first font that exists: a file of `contentDir`/fonts, then system fonts with Japanese glyphs.
    static std::string findFont(const std::string& contentDir);

    explicit SdlTextLayout(std::string fontPath);
    ~SdlTextLayout();
    SdlTextLayout(const SdlTextLayout&) = delete;
    SdlTextLayout& operator=(const SdlTextLayout&) = delete;
    SdlTextLayout(SdlTextLayout&&) = delete;
    SdlTextLayout& operator=(SdlTextLayout&&) = delete;

    [[nodiscard]] bool available() const { return !path_.empty(); }
    [[nodiscard]] const std::string& path() const { return path_; }

    // `wrapWidth` 0: lines break only at "\n". `maxLines` above 0: at most that many lines, the last of them
    // ending in "…" (within `wrapWidth`) when the text goes on; the rest of the text is not laid out.
    Lines layout(const std::string& text, int pixels, int wrapWidth, int maxLines = 0);
    // The distance between lines at this size; 0 without a font.
    int lineSkip(int pixels);
    // One line in white on transparent; the caller owns the surface. Null for an empty line.
    SDL_Surface* renderLine(const std::string& line, int pixels);

    // Code points handed to the font for measuring so far: glyph look-ups and whole-line measurements.
    [[nodiscard]] std::size_t measuredCodepoints() const { return measured_; }

  private:
    struct Face {
        TTF_Font* font = nullptr;
        bool kerning = false;
        std::unordered_map<char32_t, int> advances;
    };
    class Breaker;

    Face* face(int pixels);
    // The exact width of bytes [begin, end) of `s`, as drawn.
    int measure(Face& f, const std::string& s, std::size_t begin, std::size_t end);
    // The advance of one character, and the kerning between two; together an estimate of a width.
    int advance(Face& f, char32_t c);
    int kerning(Face& f, char32_t previous, char32_t c);

    std::string path_;
    std::map<int, Face> fonts_;
    std::size_t measured_ = 0;
};

} // namespace qb
