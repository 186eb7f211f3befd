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

// The decoding itself, with no object of its own that a jump out of libpng would skip destroying; what
// must be freed is handed back through the pointers.
bool decode(std::FILE* file, SDL_Renderer* renderer, SDL_Texture** texture, png_bytepp* rows,
            Failure& failure) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, onError, onWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(failure.text.data(), failure.text.size(), "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    // The game's own pictures: their check sums are not worth a fifth of the decoding.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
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
