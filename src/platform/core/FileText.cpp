// Reading whole files and appending to them with std::FILE.
#include "platform/core/FileText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>

namespace qb {

namespace {
struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, Closer>;
} // namespace

std::optional<std::string> FileText::read(const std::string& path) {
    return head(path, std::string::npos);
}

std::optional<std::string> FileText::head(const std::string& path, std::size_t count) {
    const File f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        return std::nullopt;
    }
    std::string text;
    std::array<char, 16384> chunk{};
    std::size_t n = 0;
    while (text.size() < count &&
           (n = std::fread(chunk.data(), 1, std::min(chunk.size(), count - text.size()), f.get())) > 0) {
        text.append(chunk.data(), n);
    }
    // A folder opens on some systems and fails at the first read.
    if (std::ferror(f.get()) != 0) {
        return std::nullopt;
    }
    return text;
}

bool FileText::append(const std::string& path, const std::string& text) {
    File f(std::fopen(path.c_str(), "ab"));
    if (!f) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f.get()) == text.size();
    // Closing flushes: a full disk shows here.
    return std::fclose(f.release()) == 0 && written;
}

} // namespace qb
