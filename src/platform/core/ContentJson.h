// The JSON reader for content files: it never throws, says where a text fails, and checks that numbers fit.
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace qb {

// Reads the JSON of a content file without ever throwing: a text that does not parse, a number too large for
// any type included, becomes one message naming the file, the entry and the line and column.
class ContentJson {
  public:
    static bool parse(const std::string& text, const std::string& file, nlohmann::json& out,
                      std::vector<std::string>& errors);

    // A number as the game keeps it, or nothing where it does not fit (1e300 is no float, 5e9 no int).
    static std::optional<float> toFloat(const nlohmann::json& value);
    static std::optional<int> toInt(const nlohmann::json& value);
};

} // namespace qb
