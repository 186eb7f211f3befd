#include "platform/sdl/SdlTextLayout.h"

#include "platform/Log.h"

#include <algorithm>
#include <filesystem>

namespace qb {

namespace fs = std::filesystem;

namespace {

// A bound on open sizes: every size keeps its own glyph cache.
constexpr std::size_t maxOpenSizes = 24;

std::size_t codepointLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead >> 5U) == 0x6) {
        return 2;
    }
    if ((lead >> 4U) == 0xE) {
        return 3;
    }
    return 4;
}

char32_t decode(const std::string& s, std::size_t i, std::size_t len) {
    const auto b = [&](std::size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k])); };
    if (i + len > s.size()) {
        return U'?';
    }
    switch (len) {
    case 1:
        return b(0);
    case 2:
        return ((b(0) & 0x1FU) << 6U) | (b(1) & 0x3FU);
    case 3:
        return ((b(0) & 0x0FU) << 12U) | ((b(1) & 0x3FU) << 6U) | (b(2) & 0x3FU);
    default:
        return ((b(0) & 0x07U) << 18U) | ((b(1) & 0x3FU) << 12U) | ((b(2) & 0x3FU) << 6U) | (b(3) & 0x3FU);
    }
}

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }
bool isCjk(char32_t c) { return c >= 0x2E80; }

bool noLineStart(char32_t c) {
    static const std::u32string set = U",.!?;:)]}%、。，．・：；？！ー）」』】〕〉》ゃゅょっぁぃぅぇぉゎャュョッァィゥェォヮヵヶ…‥〜～ゝゞヽヾ々";
    return set.find(c) != std::u32string::npos;
}

bool noLineEnd(char32_t c) {
    static const std::u32string set = U"([{（「『【〔〈《";
    return set.find(c) != std::u32string::npos;
}

std::string rtrim(const std::string& s) {
    const auto e = s.find_last_not_of(" \t");
    return e == std::string::npos ? std::string{} : s.substr(0, e + 1);
}

std::size_t countCodepoints(const std::string& s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += codepointLength(static_cast<unsigned char>(s[i]))) {
        ++n;
    }
    return n;
}

// Break units: a word with its trailing spaces, or one CJK character with the punctuation that may not
// start a line after it; opening brackets stay with what follows them.
std::vector<std::string> units(const std::string& para) {
    std::vector<std::string> out;
    std::string cur;
    bool curCjk = false;
    bool curSpace = false;
    bool curOpeners = false;
    for (std::size_t i = 0; i < para.size();) {
        const std::size_t len = codepointLength(static_cast<unsigned char>(para[i]));
        const char32_t c = decode(para, i, len);
        const std::string bytes = para.substr(i, len);
        i += len;
        bool startNew = false;
        if (!cur.empty() && !isSpace(c) && !noLineStart(c) && !curOpeners) {
            startNew = curSpace || curCjk || isCjk(c);
        }
        if (startNew) {
            out.push_back(cur);
            cur.clear();
            curCjk = false;
            curSpace = false;
        }
        if (cur.empty()) {
            curOpeners = true;
        }
        cur += bytes;
        curSpace = isSpace(c);
        curOpeners = curOpeners && noLineEnd(c);
        if (!isSpace(c) && !noLineStart(c)) {
            curCjk = isCjk(c);
        }
    }
    if (!cur.empty()) {
        out.push_back(cur);
    }
    return out;
}

} // namespace

int SdlTextLayout::Lines::width() const {
    return widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
}

std::string SdlTextLayout::findFont(const std::string& contentDir) {
    std::error_code ec;
    std::vector<fs::path> bundled;
    for (const auto& e : fs::directory_iterator(fs::path(contentDir) / "fonts", ec)) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".ttf" || ext == ".otf" || ext == ".ttc")) {
            bundled.push_back(e.path());
        }
    }
    std::sort(bundled.begin(), bundled.end());
    if (!bundled.empty()) {
        return bundled.front().string();
    }
    for (const char* p : {"/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
                          "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
                          "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        if (fs::is_regular_file(p, ec)) {
            return p;
        }
    }
    for (fs::recursive_directory_iterator it("/usr/share/fonts/truetype", ec), end; it != end && !ec;
         it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".ttf") {
            return it->path().string();
        }
    }
    return {};
}

SdlTextLayout::SdlTextLayout(std::string fontPath) : path_(std::move(fontPath)) {
    if (path_.empty()) {
        Log::error("No font found: texts are not drawn");
    }
}

SdlTextLayout::~SdlTextLayout() {
    for (auto& [size, f] : fonts_) {
        TTF_CloseFont(f);
    }
}

TTF_Font* SdlTextLayout::font(int pixels) {
    if (path_.empty()) {
        return nullptr;
    }
    const auto it = fonts_.find(pixels);
    if (it != fonts_.end()) {
        return it->second;
    }
    if (fonts_.size() >= maxOpenSizes) {
        for (auto& [size, f] : fonts_) {
            TTF_CloseFont(f);
        }
        fonts_.clear();
    }
    TTF_Font* f = TTF_OpenFont(path_.c_str(), pixels);
    if (f == nullptr) {
        Log::error("Cannot open the font " + path_ + ": " + TTF_GetError());
        path_.clear();
        return nullptr;
    }
    fonts_[pixels] = f;
    return f;
}

int SdlTextLayout::measure(TTF_Font* f, const std::string& s) const {
    if (s.empty()) {
        return 0;
    }
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w;
}

void SdlTextLayout::breakParagraph(TTF_Font* f, const std::string& para, int wrapWidth, Lines& out) const {
    const auto push = [&](const std::string& line) {
        const std::string t = rtrim(line);
        out.text.push_back(t);
        out.widths.push_back(measure(f, t));
    };
    if (wrapWidth <= 0) {
        push(para);
        return;
    }
    // A word wider than the whole line is cut between characters.
    const auto splitLong = [&](std::string& line) {
        while (countCodepoints(rtrim(line)) > 1 && measure(f, rtrim(line)) > wrapWidth) {
            std::size_t fit = codepointLength(static_cast<unsigned char>(line[0]));
            for (std::size_t n = fit; n < line.size();) {
                const std::size_t next = n + codepointLength(static_cast<unsigned char>(line[n]));
                if (measure(f, line.substr(0, next)) > wrapWidth) {
                    break;
                }
                fit = n = next;
            }
            push(line.substr(0, fit));
            line = line.substr(fit);
        }
    };
    std::string line;
    for (const std::string& u : units(para)) {
        const std::string candidate = line + u;
        if (line.empty() || measure(f, rtrim(candidate)) <= wrapWidth) {
            line = candidate;
        } else {
            push(line);
            line = u;
        }
        splitLong(line);
    }
    push(line);
}

SdlTextLayout::Lines SdlTextLayout::layout(const std::string& text, int pixels, int wrapWidth) {
    Lines out;
    TTF_Font* f = font(pixels);
    if (f == nullptr || text.empty()) {
        return out;
    }
    out.lineSkip = TTF_FontLineSkip(f);
    std::size_t start = 0;
    for (;;) {
        const auto nl = text.find('\n', start);
        breakParagraph(f, text.substr(start, nl == std::string::npos ? std::string::npos : nl - start), wrapWidth,
                       out);
        if (nl == std::string::npos) {
            break;
        }
        start = nl + 1;
    }
    return out;
}

SDL_Surface* SdlTextLayout::renderLine(const std::string& line, int pixels) {
    TTF_Font* f = font(pixels);
    if (f == nullptr || line.empty()) {
        return nullptr;
    }
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (s == nullptr) {
        Log::error(std::string("Cannot draw a text: ") + TTF_GetError());
    }
    return s;
}

} // namespace qb
