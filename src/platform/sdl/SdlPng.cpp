// Decoding with libpng into textures, decoding stretched row by row, and encoding a frame.
#include "platform/sdl/SdlPng.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace qb {

namespace {

// libpng's errors end in a jump back to the setjmp of the call that met them; the text goes here first.
struct Failure {
    std::array<char, 200> text{};
};

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    std::snprintf(failure->text.data(), failure->text.size(), "%s", message);
    png_longjmp(png, 1);
}

void onWarning(png_structp /*png*/, png_const_charp /*message*/) {}

// Points rows[y] at row y of pixels laid out with `pitch` bytes a row.
png_bytepp rowPointers(void* pixels, int pitch, int height) {
    auto* rows = static_cast<png_bytepp>(SDL_malloc(sizeof(png_bytep) * static_cast<std::size_t>(height)));
    if (rows != nullptr) {
        for (int y = 0; y < height; ++y) {
            rows[y] = static_cast<png_bytep>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch;
        }
    }
    return rows;
}

// A reader and its info, both or neither; on failure `failure` says why.
bool createReader(Failure& failure, png_structp* png, png_infop* info) {
    *png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, onError, onWarning);
    *info = *png != nullptr ? png_create_info_struct(*png) : nullptr;
    if (*info == nullptr) {
        png_destroy_read_struct(png, nullptr, nullptr);
        std::snprintf(failure.text.data(), failure.text.size(), "out of memory");
        return false;
    }
    return true;
}

// Reads from `file`, without checking sums: the game's own pictures, whose check sums are not worth a
// fifth of the decoding.
void startReading(png_structp png, std::FILE* file) {
    png_init_io(png, file);
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
}

// The decoding itself, with no object of its own that a jump out of libpng would skip destroying; what
// must be freed is handed back through the pointers.
bool decode(std::FILE* file, SDL_Renderer* renderer, SDL_Texture** texture, png_bytepp* rows,
            Failure& failure) {
    png_structp png = nullptr;
    png_infop info = nullptr;
    if (!createReader(failure, &png, &info)) {
        return false;
    }
    // Here, not in a helper: libpng's errors jump back to the frame that set the jump.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    startReading(png, file);
    png_read_info(png, info);
    const auto width = static_cast<int>(png_get_image_width(png, info));
    const auto height = static_cast<int>(png_get_image_height(png, info));
    const int colourType = png_get_color_type(png, info);
    const bool transparent =
        (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Everything to 8-bit R, G, B (and alpha); SDL's converter makes the texture's format of that, a band of
    // rows at a time, faster than libpng's own byte swapping would. An interlaced file comes whole, in B,
    // G, R and alpha (or filler) order already.
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if (interlaced) {
        png_set_bgr(png);
        if (!transparent) {
            png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        }
        png_set_interlace_handling(png);
    }
    png_read_update_info(png, info);
    *texture = SDL_CreateTexture(renderer, transparent ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888,
                                 SDL_TEXTUREACCESS_STREAMING, width, height);
    void* pixels = nullptr;
    int pitch = 0;
    if (*texture == nullptr || SDL_LockTexture(*texture, nullptr, &pixels, &pitch) != 0) {
        std::snprintf(failure.text.data(), failure.text.size(), "%s", SDL_GetError());
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    const Uint32 format = transparent ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    const Uint32 decoded = transparent ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    const auto rowBytes = static_cast<int>(png_get_rowbytes(png, info));
    constexpr int band = 16;
    *rows = interlaced ? rowPointers(pixels, pitch, height)
                       : static_cast<png_bytepp>(SDL_malloc(static_cast<std::size_t>(rowBytes) * band));
    if (*rows == nullptr) {
        SDL_UnlockTexture(*texture);
        png_destroy_read_struct(&png, &info, nullptr);
        std::snprintf(failure.text.data(), failure.text.size(), "out of memory");
        return false;
    }
    if (interlaced) {
        png_read_image(png, *rows);
    } else {
        auto* buffer = reinterpret_cast<png_bytep>(*rows);
        for (int y = 0; y < height; y += band) {
            const int n = std::min(band, height - y);
            for (int k = 0; k < n; ++k) {
                png_read_row(png, buffer + static_cast<std::ptrdiff_t>(k) * rowBytes, nullptr);
            }
            SDL_ConvertPixels(width, n, decoded, buffer, rowBytes, format,
                              static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch, pitch);
        }
    }
    SDL_UnlockTexture(*texture);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// a * (256 - w) + b * w, over 256, in each of the four 8-bit channels; w in 0..256.
inline Uint32 lerp(Uint32 a, Uint32 b, Uint32 w) {
    const Uint32 v = 256U - w;
    const Uint32 lo = (((a & 0x00FF00FFU) * v + (b & 0x00FF00FFU) * w) >> 8U) & 0x00FF00FFU;
    const Uint32 hi = ((((a >> 8U) & 0x00FF00FFU) * v + ((b >> 8U) & 0x00FF00FFU) * w) >> 8U) & 0x00FF00FFU;
    return lo | (hi << 8U);
}

// dst[i] = lerp(top[i], bottom[i], w) for a row, in a loop the compiler may run several pixels at a time.
[[gnu::optimize("O3")]] void blendRows(Uint32* __restrict dst, const Uint32* __restrict top,
                                       const Uint32* __restrict bottom, int n, Uint32 w) {
    const Uint32 v = 256U - w;
    for (int i = 0; i < n; ++i) {
        const Uint32 a = top[i];
        const Uint32 b = bottom[i];
        const Uint32 lo = (((a & 0x00FF00FFU) * v + (b & 0x00FF00FFU) * w) >> 8U) & 0x00FF00FFU;
        const Uint32 hi =
            ((((a >> 8U) & 0x00FF00FFU) * v + ((b >> 8U) & 0x00FF00FFU) * w) >> 8U) & 0x00FF00FFU;
        dst[i] = lo | (hi << 8U);
    }
}

// Bytes R, G, B (and A) as a 32-bit pixel with B, G, R, A in memory; without alpha, opaque.
inline Uint32 pixel4(const Uint8* b) {
    return (Uint32{b[3]} << 24U) | (Uint32{b[0]} << 16U) | (Uint32{b[1]} << 8U) | b[2];
}
inline Uint32 pixel3(const Uint8* b) {
    return 0xFF000000U | (Uint32{b[0]} << 16U) | (Uint32{b[1]} << 8U) | b[2];
}

// Where output pixel i of `count`, at `first` of `size` in all, samples a line of `source` pixels: the two
// pixels and the weight of the second (0..256), the centres of pixels lined up as SDL's stretch does.
struct Tap {
    int a = 0;
    int b = 0;
    Uint32 weight = 0;
};
Tap tap(int i, int first, int size, int source) {
    const long long at = ((2LL * (first + i) + 1) * source * 65536LL) / (2LL * size) - 32768;
    const long long clamped = std::clamp<long long>(at, 0, static_cast<long long>(source - 1) << 16U);
    Tap t;
    t.a = static_cast<int>(clamped >> 16U);
    t.b = std::min(t.a + 1, source - 1);
    t.weight = static_cast<Uint32>(((clamped & 0xFFFF) + 128) >> 8U);
    return t;
}

// The rows of a picture as its stretching needs them: decoded in order, each stretched across once (only
// the pixels its columns sample made 32-bit), the last two kept.
struct RowFeed {
    png_structp png = nullptr;
    int sourceWidth = 0;
    Uint32 format = 0;
    bool transparent = false;
    bool opaque = true;
    int rowsRead = 0;
    png_bytep raw = nullptr;
    const Tap* columns = nullptr;
    int outWidth = 0;
    std::array<Uint32*, 2> stretched{};
    std::array<int, 2> row{-1, -1};

    void readOne() {
        png_read_row(png, raw, nullptr);
        if (transparent && opaque) {
            for (int x = 0; x < sourceWidth; ++x) {
                opaque = opaque && raw[4 * x + 3] == 0xFFU;
            }
        }
        ++rowsRead;
    }
    // Row y stretched across; rows are asked for in order.
    const Uint32* across(int y) {
        for (int k = 0; k < 2; ++k) {
            if (row[k] == y) {
                return stretched[k];
            }
        }
        while (rowsRead <= y) {
            readOne();
        }
        const int k = row[0] < row[1] ? 0 : 1;
        Uint32* out = stretched[k];
        // Straight from the decoded bytes: only the pixels a column samples are made 32-bit.
        if (transparent) {
            for (int i = 0; i < outWidth; ++i) {
                const Tap& c = columns[i];
                out[i] = lerp(pixel4(raw + 4 * std::ptrdiff_t{c.a}), pixel4(raw + 4 * std::ptrdiff_t{c.b}),
                              c.weight);
            }
        } else {
            for (int i = 0; i < outWidth; ++i) {
                const Tap& c = columns[i];
                out[i] = lerp(pixel3(raw + 3 * std::ptrdiff_t{c.a}), pixel3(raw + 3 * std::ptrdiff_t{c.b}),
                              c.weight);
            }
        }
        row[k] = y;
        return out;
    }
};

bool decodeStretched(std::FILE* file, SDL_Renderer* renderer, int width, int height, const SDL_Rect& part,
                     bool scanAll, SDL_Texture** texture, Uint8** scratch, bool* opaque, Failure& failure) {
    png_structp png = nullptr;
    png_infop info = nullptr;
    if (!createReader(failure, &png, &info)) {
        return false;
    }
    // Here, not in a helper: libpng's errors jump back to the frame that set the jump.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    startReading(png, file);
    png_read_info(png, info);
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::snprintf(failure.text.data(), failure.text.size(), "interlaced");
        return false;
    }
    const auto sw = static_cast<int>(png_get_image_width(png, info));
    const auto sh = static_cast<int>(png_get_image_height(png, info));
    const bool transparent = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 ||
                             png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    const SDL_Rect out = part.w > 0 ? part : SDL_Rect{0, 0, width, height};
    RowFeed feed;
    feed.png = png;
    feed.sourceWidth = sw;
    feed.format = transparent ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888;
    feed.transparent = transparent;
    feed.outWidth = out.w;
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    const auto ow = static_cast<std::size_t>(out.w);
    // One block: the decoded row, two rows stretched across, the columns' taps.
    *scratch =
        static_cast<Uint8*>(SDL_malloc(((rowBytes + 3) & ~std::size_t{3}) + ow * 8 + ow * sizeof(Tap)));
    *texture = SDL_CreateTexture(renderer, feed.format, SDL_TEXTUREACCESS_STREAMING, out.w, out.h);
    void* pixels = nullptr;
    int pitch = 0;
    if (*scratch == nullptr || *texture == nullptr ||
        SDL_LockTexture(*texture, nullptr, &pixels, &pitch) != 0) {
        std::snprintf(failure.text.data(), failure.text.size(), "%s",
                      *scratch == nullptr ? "out of memory" : SDL_GetError());
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    feed.raw = *scratch;
    auto* across = reinterpret_cast<Uint32*>(*scratch + ((rowBytes + 3) & ~std::size_t{3}));
    feed.stretched = {across, across + ow};
    auto* columns = reinterpret_cast<Tap*>(across + 2 * ow);
    for (int i = 0; i < out.w; ++i) {
        columns[i] = tap(i, out.x, width, sw);
    }
    feed.columns = columns;
    for (int j = 0; j < out.h; ++j) {
        const Tap r = tap(j, out.y, height, sh);
        const Uint32* top = feed.across(r.a);
        const Uint32* bottom = feed.across(r.b);
        blendRows(
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(j) * pitch),
            top, bottom, out.w, r.weight);
    }
    while (scanAll && feed.rowsRead < sh) {
        feed.readOne();
    }
    SDL_UnlockTexture(*texture);
    *opaque = feed.opaque;
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool encode(std::FILE* file, const SDL_Surface* frame, png_bytepp* rows, Failure& failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onError, onWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(failure.text.data(), failure.text.size(), "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame->w), static_cast<png_uint_32>(frame->h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png); // ARGB8888 is B, G, R, A in memory
    *rows = rowPointers(frame->pixels, frame->pitch, frame->h);
    if (*rows == nullptr) {
        png_destroy_write_struct(&png, &info);
        std::snprintf(failure.text.data(), failure.text.size(), "out of memory");
        return false;
    }
    png_write_image(png, *rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

SDL_Texture* SdlPng::load(SDL_Renderer* renderer, const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open it: " + std::string(std::strerror(errno));
        return nullptr;
    }
    std::array<unsigned char, 8> signature{};
    if (std::fread(signature.data(), 1, signature.size(), file) != signature.size() ||
        png_sig_cmp(signature.data(), 0, signature.size()) != 0) {
        std::fclose(file);
        error = notPng;
        return nullptr;
    }
    std::rewind(file);
    Failure failure;
    SDL_Texture* texture = nullptr;
    png_bytepp rows = nullptr;
    const bool ok = decode(file, renderer, &texture, &rows, failure);
    SDL_free(rows);
    std::fclose(file);
    if (!ok) {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
        error = failure.text.data();
        return nullptr;
    }
    return texture;
}

SdlPng::Header SdlPng::header(const std::string& path) {
    Header h;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return h;
    }
    std::array<unsigned char, 8> signature{};
    if (std::fread(signature.data(), 1, signature.size(), file) == signature.size() &&
        png_sig_cmp(signature.data(), 0, signature.size()) == 0) {
        // The chunks before the pixels: the header, and maybe a transparent colour.
        for (int chunk = 0; chunk < 64; ++chunk) {
            std::array<unsigned char, 8> head{};
            if (std::fread(head.data(), 1, head.size(), file) != head.size()) {
                break;
            }
            const png_uint_32 length = png_get_uint_32(head.data());
            const std::string type(reinterpret_cast<const char*>(head.data() + 4), 4);
            if (type == "IHDR") {
                std::array<unsigned char, 13> ihdr{};
                if (length != ihdr.size() || std::fread(ihdr.data(), 1, ihdr.size(), file) != ihdr.size()) {
                    break;
                }
                h.png = true;
                h.width = static_cast<int>(png_get_uint_32(ihdr.data()));
                h.height = static_cast<int>(png_get_uint_32(ihdr.data() + 4));
                h.alpha = (ihdr[9] & PNG_COLOR_MASK_ALPHA) != 0;
                h.interlaced = ihdr[12] != 0;
                std::fseek(file, 4, SEEK_CUR); // its check sum
                continue;
            }
            if (type == "tRNS") {
                h.alpha = true;
                break;
            }
            if (type == "IDAT" || type == "IEND") {
                break;
            }
            std::fseek(file, static_cast<long>(length) + 4, SEEK_CUR);
        }
    }
    std::fclose(file);
    return h;
}

SDL_Texture* SdlPng::loadStretched(SDL_Renderer* renderer, const std::string& path, int width, int height,
                                   const SDL_Rect& part, bool scanAll, bool& opaque, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot open it: " + std::string(std::strerror(errno));
        return nullptr;
    }
    Failure failure;
    SDL_Texture* texture = nullptr;
    Uint8* scratch = nullptr;
    const bool ok =
        decodeStretched(file, renderer, width, height, part, scanAll, &texture, &scratch, &opaque, failure);
    SDL_free(scratch);
    std::fclose(file);
    if (!ok) {
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
        error = failure.text.data();
        return nullptr;
    }
    return texture;
}

bool SdlPng::save(const SDL_Surface* frame, const std::string& path, std::string& error) {
    if (frame == nullptr || frame->format->format != SDL_PIXELFORMAT_ARGB8888) {
        error = "not an ARGB8888 frame";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = std::strerror(errno);
        return false;
    }
    Failure failure;
    png_bytepp rows = nullptr;
    const bool ok = encode(file, frame, &rows, failure);
    SDL_free(rows);
    const bool closed = std::fclose(file) == 0;
    if (!ok || !closed) {
        error = ok ? std::string(std::strerror(errno)) : std::string(failure.text.data());
        return false;
    }
    return true;
}

} // namespace qb
