#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qb::fuzz {

// A fuzzer's bytes cut into parts at a separator, so one input can carry several answers or arguments.
class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size) {}

    [[nodiscard]] std::string_view bytes() const { return bytes_; }

    // Every part between separators (an input without one is one part); at most `limit` parts, the last
    // holding the rest.
    [[nodiscard]] std::vector<std::string> split(std::string_view separator, std::size_t limit) const {
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (parts.size() + 1 < limit) {
            const std::size_t at = bytes_.find(separator, start);
            if (at == std::string_view::npos) {
                break;
            }
            parts.emplace_back(bytes_.substr(start, at - start));
            start = at + separator.size();
        }
        parts.emplace_back(bytes_.substr(start));
        return parts;
    }

  private:
    std::string_view bytes_;
};

} // namespace qb::fuzz
