// Whole files read into a string, and text added at a file's end, with the C library's files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace qb {

// Reads and appends files through the C library rather than file streams: the web build then carries no
// stream or locale code at all (about 30 KB of the page's compressed download).
class FileText {
  public:
    // The file's bytes as they are; nullopt when it cannot be opened or read to its end.
    static std::optional<std::string> read(const std::string& path);

    // At most the first `count` bytes (fewer when the file is shorter); nullopt as for read().
    static std::optional<std::string> head(const std::string& path, std::size_t count);

    // Adds `text` at the end of the file, which is made when missing; false when it cannot be written.
    static bool append(const std::string& path, const std::string& text);
};

} // namespace qb
