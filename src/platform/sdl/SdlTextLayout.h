#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <vector>

namespace qb {

// One font file at any pixel size, and the line breaking shared by measuring and drawing, so that what
// is measured is what gets drawn. Lines break at spaces between words, between any two CJK characters,
// never before closing punctuation, and inside a word only when the word alone is too wide.
class SdlTextLayout {
  public:
    struct Lines {
        std::vector<std::string> text;
        std::vector<int> widths;
        int lineSkip = 0;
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

    // `wrapWidth` 0: lines break only at "\n".
    Lines layout(const std::string& text, int pixels, int wrapWidth);
    // One line in white on transparent; the caller owns the surface. Null for an empty line.
    SDL_Surface* renderLine(const std::string& line, int pixels);

  private:
    TTF_Font* font(int pixels);
    int measure(TTF_Font* f, const std::string& s) const;
    void breakParagraph(TTF_Font* f, const std::string& para, int wrapWidth, Lines& out) const;

    std::string path_;
    std::map<int, TTF_Font*> fonts_;
};

} // namespace qb
