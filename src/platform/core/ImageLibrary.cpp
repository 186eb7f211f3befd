// Scanning the content folder for pictures, reading their sizes from PNG or WebP headers, and finding them by
// name.
#include "platform/core/ImageLibrary.h"

#include "platform/core/FileText.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qb {

namespace fs = std::filesystem;

namespace {
// Builds a table of pictures keyed by normalised name, without decoding any pixels. scan() walks
// the folder, takes each size from the first bytes of the file through readSize, and stores an
// Image in images_; add() puts one there from a given size. Lookups go through lookUp, which
// normalises the name the same way and prefers the current language's picture. Both ways in draw
// ids from nextId_ and replace an earlier entry of the same name.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
std::uint32_t be32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24U) | (static_cast<std::uint32_t>(p[1]) << 16U) |
           (static_cast<std::uint32_t>(p[2]) << 8U) | static_cast<std::uint32_t>(p[3]);
}
// Little-endian, so it starts at the last byte: 0x2C 0x01 gives 1, then 1 * 256 + 0x2C = 300.
std::uint32_t le(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8U) | p[i];
    }
    return v;
}
bool isPicture(const fs::path& p) {
    return p.extension() == ".png" || p.extension() == ".webp";
}
// A file's first N bytes; none when it is shorter or cannot be read.
template <std::size_t N> std::optional<std::array<unsigned char, N>> headOf(const std::string& path) {
    const auto bytes = FileText::head(path, N);
    if (!bytes || bytes->size() != N) {
        return std::nullopt;
    }
    std::array<unsigned char, N> head{};
    std::copy(bytes->begin(), bytes->end(), head.begin());
    return head;
}
} // namespace

bool ImageLibrary::readPngSize(const std::string& path, int& width, int& height) {
    const auto read = headOf<24>(path);
    if (!read) {
        return false;
    }
    const auto& head = *read;
    static constexpr std::array<unsigned char, 8> sig{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The first chunk must be IHDR: its type follows the 8-byte signature and a 4-byte length,
    // which puts width at 16 and height at 20.
    if (!std::equal(sig.begin(), sig.end(), head.begin()) || head[12] != 'I' || head[13] != 'H' ||
        head[14] != 'D' || head[15] != 'R') {
        return false;
    }
    // A value above the int range comes out negative here and fails the check below. The outputs
    // are already written then, so callers use them only on true.
    width = static_cast<int>(be32(&head[16]));
    height = static_cast<int>(be32(&head[20]));
    return width > 0 && height > 0;
}

bool ImageLibrary::readWebpSize(const std::string& path, int& width, int& height) {
    // 30 bytes reach the last size byte of each of the three layouts below.
    const auto read = headOf<30>(path);
    if (!read) {
        return false;
    }
    const auto& head = *read;
    const auto tag = [&](int at, const char* t) { return std::equal(t, t + 4, head.begin() + at); };
    if (!tag(0, "RIFF") || !tag(8, "WEBP")) {
        return false;
    }
    if (tag(12, "VP8L") && head[20] == 0x2F) {
        // Lossless: 14 bits of width - 1, then 14 of height - 1.
        const std::uint32_t bits = le(&head[21], 4);
        // Sizes are stored less one: 299 means 300, and the 14 bits reach 16384 at most.
        width = static_cast<int>((bits & 0x3FFFU) + 1U);
        height = static_cast<int>(((bits >> 14U) & 0x3FFFU) + 1U);
    } else if (tag(12, "VP8X")) {
        // Extended (alpha, animation): 24 bits each of canvas width - 1 and height - 1.
        width = static_cast<int>(le(&head[24], 3) + 1U);
        height = static_cast<int>(le(&head[27], 3) + 1U);
    } else if (tag(12, "VP8 ") && head[23] == 0x9D && head[24] == 0x01 && head[25] == 0x2A) {
        // Lossy key frame: 14 bits each after its start code.
        width = static_cast<int>(le(&head[26], 2) & 0x3FFFU);
        // The mask drops the two top bits, which are not part of the size. Nothing is added here,
        // so a stored 0 stays 0 and is refused below.
        height = static_cast<int>(le(&head[28], 2) & 0x3FFFU);
    } else {
        return false;
    }
    return width > 0 && height > 0;
}

bool ImageLibrary::readSize(const std::string& path, int& width, int& height) {
    // The extension alone picks the reader: a PNG saved as .webp is refused.
    return endsWith(path, ".webp") ? readWebpSize(path, width, height) : readPngSize(path, width, height);
}

std::string ImageLibrary::normalise(const std::string& name) {
    std::string n = name;
    // At most one extension goes, so "a.png.webp" becomes "a.png". Names with and without
    // extension thus meet at one key.
    for (const char* ext : {".png", ".webp"}) {
        if (endsWith(n, ext)) {
            n.resize(n.size() - std::char_traits<char>::length(ext));
            break;
        }
    }
    return n;
}

bool ImageLibrary::scan(const std::string& contentDir) {
    std::error_code ec;
    if (!fs::is_directory(contentDir, ec)) {
        Log::error("Content folder not found: " + contentDir);
        return false;
    }
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(contentDir, ec), end; it != end && !ec; it.increment(ec)) {
        if (it->is_regular_file() && isPicture(it->path())) {
            files.push_back(it->path());
        }
    }
    // Directory order is unspecified; sorting keeps the ids, and the winner among equal names, the
    // same from run to run.
    std::sort(files.begin(), files.end());
    // The listing's paths all start with the folder as given: a lexical step names them, where fs::relative
    // would resolve every component of both paths on the disk (a hundred system calls per picture).
    const fs::path base = fs::path(contentDir).lexically_normal();
    for (const auto& p : files) {
        std::string rel = p.lexically_normal().lexically_relative(base).generic_string();
        // Pictures under images/ are named without that prefix; others (Cards/...) keep their folder.
        if (rel.rfind("images/", 0) == 0) {
            rel = rel.substr(7);
        }
        int w = 0;
        int h = 0;
        if (!readSize(p.string(), w, h)) {
            Log::error("Not a readable PNG or WebP picture: " + p.string());
            // A bad picture is left out and uses up no id; the scan goes on and still returns
            // true.
            continue;
        }
        auto img = std::make_unique<Image>();
        img->name = normalise(rel);
        img->path = p.string();
        img->width = w;
        img->height = h;
        // Tested on the name without its extension, where "@2x" is the ending. A 400-pixel "@2x"
        // picture is 2 units wide, as is a 200-pixel plain one.
        img->pixelsPerUnit = endsWith(img->name, "@2x") ? 200.0F : 100.0F;
        img->id = nextId_++;
        // The later file wins: "a.webp" sorts after "a.png" and replaces it, which ends the life
        // of the earlier Image.
        images_[img->name] = std::move(img);
    }
    return true;
}

const Image* ImageLibrary::add(const std::string& name, int width, int height) {
    auto img = std::make_unique<Image>();
    img->name = normalise(name);
    img->width = width;
    img->height = height;
    img->pixelsPerUnit = endsWith(img->name, "@2x") ? 200.0F : 100.0F;
    img->id = nextId_++;
    // Taken before the move empties img; it stays good until the same name is stored again.
    const Image* raw = img.get();
    images_[img->name] = std::move(img);
    return raw;
}

const Image* ImageLibrary::lookUp(const std::string& name) const {
    const std::string key = normalise(name);
    // With language "en", "ui/title.png" is tried as "en/ui/title", then as "ui/title".
    if (!language_.empty()) {
        if (auto it = images_.find(language_ + "/" + key); it != images_.end()) {
            return it->second.get();
        }
    }
    auto it = images_.find(key);
    return it == images_.end() ? nullptr : it->second.get();
}

const Image* ImageLibrary::find(const std::string& name) const {
    const Image* img = lookUp(name);
    if (img == nullptr) {
        Log::error("Image not found: " + name);
    }
    return img;
}

bool ImageLibrary::has(const std::string& name) const {
    // Asks without logging a miss, unlike find().
    return lookUp(name) != nullptr;
}

std::vector<const Image*> ImageLibrary::folder(const std::string& folderName) const {
    std::vector<const Image*> out;
    const std::string prefix = folderName + "/";
    for (const auto& [name, img] : images_) {
        // Direct children only: for "Cards", "Cards/a" is taken and "Cards/x/a" is not. The
        // language is not considered here.
        if (name.rfind(prefix, 0) == 0 && name.find('/', prefix.size()) == std::string::npos) {
            out.push_back(img.get());
        }
    }
    // std::map iterates in byte order of the names, which is the file-name order.
    return out;
}

} // namespace qb
