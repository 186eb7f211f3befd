// Line breaking and measuring of texts with SDL_ttf, in time that grows with the text's length.
#include "platform/sdl/SdlTextLayout.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace qb {

namespace fs = std::filesystem;

namespace {

// A bound on open sizes: every size keeps its own glyph cache.
constexpr std::size_t maxOpenSizes = 24;
// A bound on the characters whose advance a size remembers; others are asked for each time.
constexpr std::size_t maxCachedAdvances = 8192;
const std::string ellipsis = "\xE2\x80\xA6";
constexpr char32_t ellipsisCodepoint = 0x2026;

unsigned char byteAt(const std::string& s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
}

// Bytes of the UTF-8 sequence a lead byte opens; a byte that cannot open one stands alone.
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
    if ((lead >> 3U) == 0x1E) {
        return 4;
    }
    return 1;
}

// The character at byte `i` and its length in bytes: the lead byte and the continuation bytes that follow
// it, never past the end. What is not UTF-8 (a stray byte, a sequence cut short, an overlong or surrogate
// form) reads as the replacement character, one byte long, as the font draws it.
char32_t decode(const std::string& s, std::size_t i, std::size_t& len) {
    constexpr char32_t replacement = 0xFFFD;
    const unsigned char lead = byteAt(s, i);
    const std::size_t want = codepointLength(lead);
    len = 1;
    if (want == 1) {
        return lead < 0x80 ? lead : replacement;
    }
    while (len < want && i + len < s.size() && (byteAt(s, i + len) & 0xC0U) == 0x80U) {
        ++len;
    }
    if (len < want) {
        len = 1;
        return replacement;
    }
    const auto b = [&](std::size_t k) { return static_cast<char32_t>(byteAt(s, i + k)); };
    char32_t c = 0;
    char32_t least = 0;
    switch (want) {
    case 2:
        c = ((b(0) & 0x1FU) << 6U) | (b(1) & 0x3FU);
        least = 0x80;
        break;
    case 3:
        c = ((b(0) & 0x0FU) << 12U) | ((b(1) & 0x3FU) << 6U) | (b(2) & 0x3FU);
        least = 0x800;
        break;
    default:
        c = ((b(0) & 0x07U) << 18U) | ((b(1) & 0x3FU) << 12U) | ((b(2) & 0x3FU) << 6U) | (b(3) & 0x3FU);
        least = 0x10000;
        break;
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        len = 1;
        return replacement;
    }
    return c;
}

// The start of the last character of a non-empty text.
std::size_t lastStart(const std::string& s) {
    std::size_t n = s.size() - 1;
    while (n > 0 && (byteAt(s, n) & 0xC0U) == 0x80U) {
        --n;
    }
    return n;
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}
bool isCjk(char32_t c) {
    return c >= 0x2E80;
}

bool noLineStart(char32_t c) {
    static const std::u32string set =
        U",.!?;:)]}%"
        U"、。，．・：；？！ー）」』】〕〉》ゃゅょっぁぃぅぇぉゎャュョッァィゥェォヮヵヶ…‥〜～ゝゞヽヾ々";
    return set.find(c) != std::u32string::npos;
}

bool noLineEnd(char32_t c) {
    static const std::u32string set = U"([{（「『【〔〈《";
    return set.find(c) != std::u32string::npos;
}

// The end of [begin, end) without its trailing spaces.
std::size_t trimEnd(const std::string& s, std::size_t begin, std::size_t end) {
    while (end > begin && (s[end - 1] == ' ' || s[end - 1] == '\t')) {
        --end;
    }
    return end;
}

std::string rtrim(const std::string& s) {
    return s.substr(0, trimEnd(s, 0, s.size()));
}

} // namespace

// Breaks one text into lines. Widths are estimated from each character's advance (looked up once per
// character and size) and the kerning between neighbours; every line is then measured once as a whole, and
// where the estimate was too kind the line hands units (or characters) on to the next. Each character is
// estimated once and each line measured a bounded number of times, so the work grows with the text's length.
class SdlTextLayout::Breaker {
  public:
    Breaker(SdlTextLayout& owner, Face& face, const std::string& text, int pixels, int wrap, int maxLines,
            Lines& out)
        : owner_(owner), face_(face), text_(text), wrap_(wrap), maxLines_(maxLines), out_(out),
          slack_(std::max(2, pixels / 8)) {}

    // Lays out the paragraph [begin, end); false once the lines asked for are full.
    bool paragraph(std::size_t begin, std::size_t end) {
        if (wrap_ <= 0) {
            const std::size_t te = trimEnd(text_, begin, end);
            return emit(begin, te, measure(begin, te));
        }
        makeUnits(begin, end);
        if (units_.empty()) {
            return emit(begin, begin, 0);
        }
        Line line;
        std::size_t i = 0;
        while (i < units_.size() || line.active) {
            if (i == units_.size()) {
                i = flush(line, i);
                if (i == npos) {
                    return false;
                }
                continue;
            }
            const Unit& u = units_[i];
            if (!line.active) {
                line = Line{u.begin, u.end, u.trimmedEnd, u.width, u.last, i, true};
                ++i;
                if (u.trimmedWidth > wrap_ && !cutWide(line, u)) {
                    return false;
                }
                continue;
            }
            const int joined = line.width + owner_.kerning(face_, line.last, u.first);
            const int estimate = joined + u.trimmedWidth;
            bool fits = estimate <= wrap_;
            // Near the edge the estimate decides nothing: the line with the unit is measured.
            if (!fits && estimate <= wrap_ + slack_) {
                fits = measure(line.begin, u.trimmedEnd) <= wrap_;
            }
            if (fits) {
                line.end = u.end;
                line.trimmedEnd = u.trimmedEnd;
                line.width = joined + u.width;
                line.last = u.last;
                ++i;
                continue;
            }
            i = flush(line, i);
            if (i == npos) {
                return false;
            }
        }
        return true;
    }

    // The last line shown ends in an ellipsis, within the wrap width.
    void ellipsize() {
        if (out_.text.empty()) {
            return;
        }
        std::string s = out_.text.back();
        if (wrap_ > 0) {
            // By estimate first, so the measuring below starts close to the answer.
            const int dots = owner_.advance(face_, ellipsisCodepoint);
            int w = estimate(s);
            while (!s.empty() && w + dots > wrap_) {
                const std::size_t at = lastStart(s);
                std::size_t len = 0;
                w -= owner_.advance(face_, decode(s, at, len));
                s.resize(at);
            }
        }
        std::string line = rtrim(s) + ellipsis;
        int width = owner_.measure(face_, line, 0, line.size());
        while (wrap_ > 0 && width > wrap_ && !s.empty()) {
            s.resize(lastStart(s));
            line = rtrim(s) + ellipsis;
            width = owner_.measure(face_, line, 0, line.size());
        }
        out_.text.back() = line;
        out_.widths.back() = width;
    }

  private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // A break unit: a word with its trailing spaces, or one CJK character with the punctuation that may not
    // start a line after it; opening brackets stay with what follows them. Widths are estimates.
    struct Unit {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::size_t trimmedEnd = 0;
        int width = 0;
        int trimmedWidth = 0;
        char32_t first = 0;
        char32_t last = 0;
    };
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::size_t trimmedEnd = 0;
        int width = 0; // estimate, trailing spaces included
        char32_t last = 0;
        std::size_t firstUnit = 0;
        bool active = false;
    };

    int measure(std::size_t begin, std::size_t end) { return owner_.measure(face_, text_, begin, end); }

    int estimate(const std::string& s) {
        int w = 0;
        char32_t previous = 0;
        for (std::size_t i = 0, len = 0; i < s.size(); i += len) {
            const char32_t c = decode(s, i, len);
            w += owner_.advance(face_, c) + owner_.kerning(face_, previous, c);
            previous = c;
        }
        return w;
    }

    void makeUnits(std::size_t begin, std::size_t end) {
        units_.clear();
        Unit cur;
        bool open = false;
        bool curCjk = false;
        bool curSpace = false;
        bool curOpeners = false;
        char32_t previous = 0;
        for (std::size_t i = begin, len = 0; i < end; i += len) {
            const char32_t c = decode(text_, i, len);
            len = std::min(len, end - i);
            bool startNew = false;
            if (open && !isSpace(c) && !noLineStart(c) && !curOpeners) {
                startNew = curSpace || curCjk || isCjk(c);
            }
            if (startNew) {
                units_.push_back(cur);
                open = false;
                curCjk = false;
                curSpace = false;
            }
            const int w = owner_.advance(face_, c);
            if (!open) {
                cur = Unit{i, i, i, 0, 0, c, c};
                open = true;
                curOpeners = true;
            } else {
                cur.width += owner_.kerning(face_, previous, c);
            }
            cur.width += w;
            cur.end = i + len;
            cur.last = c;
            if (!isSpace(c)) {
                cur.trimmedEnd = cur.end;
                cur.trimmedWidth = cur.width;
            }
            previous = c;
            curSpace = isSpace(c);
            curOpeners = curOpeners && noLineEnd(c);
            if (!isSpace(c) && !noLineStart(c)) {
                curCjk = isCjk(c);
            }
        }
        if (open) {
            units_.push_back(cur);
        }
    }

    // How many of `count` boundaries, taken in order, [begin, boundary) reaches within the wrap width (0 when
    // not even the first), by doubling and then halving: the measuring costs about as much as what fits, with
    // its width in `width`. `at(n)` is the n-th boundary, from 0.
    template <class At> std::size_t fitting(std::size_t begin, std::size_t count, At at, int& width) {
        std::size_t good = 0;
        std::size_t bad = count + 1;
        width = 0;
        const auto fits = [&](std::size_t n) {
            const int w = measure(begin, at(n - 1));
            if (w <= wrap_) {
                width = n > good ? w : width;
                return true;
            }
            return false;
        };
        for (std::size_t probe = 1; probe <= count;) {
            if (!fits(probe)) {
                bad = probe;
                break;
            }
            good = probe;
            if (probe == count) {
                break;
            }
            probe = std::min(probe * 2, count);
        }
        while (bad - good > 1 && good < count) {
            const std::size_t mid = good + (bad - good) / 2;
            if (fits(mid)) {
                good = mid;
            } else {
                bad = mid;
            }
        }
        return good;
    }

    // Emits [pos, end) of a single unit in pieces cut between characters as measured, one character at
    // least each. `starts` holds the start of every character from `pos` on.
    bool cutMeasured(std::size_t pos, std::size_t end, const std::vector<std::size_t>& starts) {
        std::size_t first = 0;
        while (pos < end) {
            const auto at = [&](std::size_t n) {
                return first + n + 1 < starts.size() ? starts[first + n + 1] : end;
            };
            int width = 0;
            std::size_t n = fitting(pos, starts.size() - first, at, width);
            if (n == 0) {
                n = 1;
                width = measure(pos, at(0));
            }
            const std::size_t k = at(n - 1);
            if (!emit(pos, k, width)) {
                return false;
            }
            pos = k;
            first += n;
        }
        return true;
    }

    // Cuts a unit wider than the whole line between characters. The pieces that fill a line are emitted;
    // the rest stays as the line, open for the units that follow.
    bool cutWide(Line& line, const Unit& u) {
        std::size_t pos = line.begin;
        const std::size_t end = u.trimmedEnd;
        for (;;) {
            starts_.clear();
            int w = 0;
            char32_t previous = 0;
            std::size_t k = pos;
            while (k < end) {
                std::size_t len = 0;
                const char32_t c = decode(text_, k, len);
                const int cw = owner_.advance(face_, c) + owner_.kerning(face_, previous, c);
                if (!starts_.empty() && w + cw > wrap_) {
                    break;
                }
                starts_.push_back(k);
                w += cw;
                previous = c;
                k += std::min(len, end - k);
            }
            if (k >= end) {
                line.begin = pos;
                line.width = w + (u.width - u.trimmedWidth);
                return true;
            }
            const int exact = measure(pos, k);
            if (exact <= wrap_) {
                if (!emit(pos, k, exact)) {
                    return false;
                }
            } else {
                // The estimate was too kind: cut what it took as measured.
                starts_.erase(starts_.begin());
                const auto at = [&](std::size_t n) { return n < starts_.size() ? starts_[n] : k; };
                int width = 0;
                std::size_t n = fitting(pos, starts_.size() + 1, at, width);
                if (n == 0) {
                    n = 1;
                    width = measure(pos, at(0));
                }
                k = at(n - 1);
                if (!emit(pos, k, width)) {
                    return false;
                }
            }
            pos = k;
        }
    }

    // Emits the line whose units run up to `next`. Where the estimate let in too much, whole units go back
    // to the next line, and a single unit still too wide is cut between characters as measured. Returns the
    // first unit not placed, or npos once the lines asked for are full.
    std::size_t flush(Line& line, std::size_t next) {
        line.active = false;
        const int w = measure(line.begin, line.trimmedEnd);
        if (w <= wrap_) {
            return emit(line.begin, line.trimmedEnd, w) ? next : npos;
        }
        const std::size_t count = next - line.firstUnit;
        if (count > 1) {
            int width = 0;
            const auto at = [&](std::size_t n) { return units_[line.firstUnit + n].trimmedEnd; };
            const std::size_t n = fitting(line.begin, count - 1, at, width);
            if (n > 0) {
                return emit(line.begin, at(n - 1), width) ? line.firstUnit + n : npos;
            }
        }
        // The first unit alone is too wide.
        const std::size_t te = units_[line.firstUnit].trimmedEnd;
        starts_.clear();
        for (std::size_t k = line.begin, len = 0; k < te; k += len) {
            decode(text_, k, len);
            starts_.push_back(k);
        }
        return cutMeasured(line.begin, te, starts_) ? line.firstUnit + 1 : npos;
    }

    // Adds a line, without its trailing spaces (a piece cut from a unit may end in one).
    bool emit(std::size_t begin, std::size_t end, int width) {
        if (maxLines_ > 0 && out_.text.size() >= static_cast<std::size_t>(maxLines_)) {
            out_.cut = true;
            return false;
        }
        if (const std::size_t te = trimEnd(text_, begin, end); te != end) {
            end = te;
            width = measure(begin, end);
        }
        out_.text.push_back(text_.substr(begin, end - begin));
        out_.widths.push_back(width);
        return true;
    }

    SdlTextLayout& owner_;
    Face& face_;
    const std::string& text_;
    int wrap_;
    int maxLines_;
    Lines& out_;
    int slack_;
    std::vector<Unit> units_;
    std::vector<std::size_t> starts_;
};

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
        TTF_CloseFont(f.font);
    }
}

SdlTextLayout::Face* SdlTextLayout::face(int pixels) {
    if (path_.empty()) {
        return nullptr;
    }
    const auto it = fonts_.find(pixels);
    if (it != fonts_.end()) {
        return &it->second;
    }
    if (fonts_.size() >= maxOpenSizes) {
        for (auto& [size, f] : fonts_) {
            TTF_CloseFont(f.font);
        }
        fonts_.clear();
    }
    TTF_Font* f = TTF_OpenFont(path_.c_str(), pixels);
    if (f == nullptr) {
        Log::error("Cannot open the font " + path_ + ": " + TTF_GetError());
        path_.clear();
        return nullptr;
    }
    Face& made = fonts_[pixels];
    made.font = f;
    made.kerning = TTF_GetFontKerning(f) != 0;
    return &made;
}

int SdlTextLayout::measure(Face& f, const std::string& s, std::size_t begin, std::size_t end) {
    if (end <= begin) {
        return 0;
    }
    for (std::size_t i = begin; i < end; ++i) {
        measured_ += (byteAt(s, i) & 0xC0U) != 0x80U ? 1 : 0;
    }
    const std::string part = s.substr(begin, end - begin);
    int w = 0;
    int h = 0;
    TTF_SizeUTF8(f.font, part.c_str(), &w, &h);
    return w;
}

int SdlTextLayout::advance(Face& f, char32_t c) {
    const auto it = f.advances.find(c);
    if (it != f.advances.end()) {
        return it->second;
    }
    ++measured_;
    int adv = 0;
    if (TTF_GlyphMetrics32(f.font, static_cast<Uint32>(c), nullptr, nullptr, nullptr, nullptr, &adv) != 0) {
        adv = 0;
    }
    if (f.advances.size() < maxCachedAdvances) {
        f.advances.emplace(c, adv);
    }
    return adv;
}

int SdlTextLayout::kerning(Face& f, char32_t previous, char32_t c) {
    if (!f.kerning || previous == 0) {
        return 0;
    }
    ++measured_;
    return TTF_GetFontKerningSizeGlyphs32(f.font, static_cast<Uint32>(previous), static_cast<Uint32>(c));
}

SdlTextLayout::Lines SdlTextLayout::layout(const std::string& text, int pixels, int wrapWidth, int maxLines) {
    Lines out;
    Face* f = face(pixels);
    if (f == nullptr || text.empty()) {
        return out;
    }
    out.lineSkip = TTF_FontLineSkip(f->font);
    Breaker breaker(*this, *f, text, pixels, wrapWidth, maxLines, out);
    for (std::size_t start = 0;;) {
        const auto nl = text.find('\n', start);
        if (!breaker.paragraph(start, nl == std::string::npos ? text.size() : nl) ||
            nl == std::string::npos) {
            break;
        }
        start = nl + 1;
    }
    if (out.cut) {
        breaker.ellipsize();
    }
    return out;
}

int SdlTextLayout::lineSkip(int pixels) {
    const Face* f = face(pixels);
    return f == nullptr ? 0 : TTF_FontLineSkip(f->font);
}

SDL_Surface* SdlTextLayout::renderLine(const std::string& line, int pixels) {
    const Face* f = face(pixels);
    if (f == nullptr || line.empty()) {
        return nullptr;
    }
    SDL_Surface* s = TTF_RenderUTF8_Blended(f->font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (s == nullptr) {
        Log::error(std::string("Cannot draw a text: ") + TTF_GetError());
    }
    return s;
}

} // namespace qb
