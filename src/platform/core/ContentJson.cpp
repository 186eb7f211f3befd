// How a content file's JSON is parsed, where a failed parse stopped, and which numbers fit a float or an int.
#include "platform/core/ContentJson.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace qb {

namespace {

using nlohmann::json;

// Follows the parser through the text to say where it stopped: the entry ("nodes[2].pos[0]"), the line and
// the column.
class Locator {
  public:
    explicit Locator(const std::string& text) : text_(text) {}

    bool null() { return value(); }
    bool boolean(bool /*v*/) { return value(); }
    bool number_integer(json::number_integer_t /*v*/) { return value(); }
    bool number_unsigned(json::number_unsigned_t /*v*/) { return value(); }
    bool number_float(json::number_float_t /*v*/, const json::string_t& /*text*/) { return value(); }
    bool string(json::string_t& /*v*/) { return value(); }
    bool binary(json::binary_t& /*v*/) { return value(); }
    bool start_object(std::size_t /*n*/) { return open(false); }
    bool key(json::string_t& k) {
        frames_.back().key = k;
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t /*n*/) { return open(true); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t position, const std::string& /*token*/, const json::exception& e) {
        position_ = position;
        what_ = e.what();
        return false;
    }

    [[nodiscard]] std::string message() const {
        std::string entry;
        for (const auto& f : frames_) {
            if (f.array) {
                entry += "[" + std::to_string(f.index) + "]";
            } else if (!f.key.empty()) {
                entry += (entry.empty() ? "" : ".") + f.key;
            }
        }
        int line = 1;
        std::size_t lineStart = 0;
        const std::size_t end = std::min(position_, text_.size());
        for (std::size_t i = 0; i < end; ++i) {
            if (text_[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        // The library's own text, without its code ("[json.exception.out_of_range.406] ") and without the
        // place it gives for syntax errors, which is said here already.
        std::string what = what_.substr(what_.find("] ") == std::string::npos ? 0 : what_.find("] ") + 2);
        if (what.rfind("parse error", 0) == 0 && what.find(": ") != std::string::npos) {
            what = what.substr(what.find(": ") + 2);
        }
        return (entry.empty() ? std::string() : "at " + entry + ", ") + "line " + std::to_string(line) +
               ", column " + std::to_string(end - lineStart) + ": " + what;
    }

  private:
    struct Frame {
        bool array = false;
        std::size_t index = 0;
        std::string key;
    };
    bool value() {
        if (!frames_.empty() && frames_.back().array) {
            ++frames_.back().index;
        }
        return true;
    }
    bool open(bool array) {
        frames_.push_back(Frame{array, 0, {}});
        return true;
    }
    bool close() {
        frames_.pop_back();
        return value();
    }

    const std::string& text_;
    std::vector<Frame> frames_;
    std::size_t position_ = 0;
    std::string what_ = "unknown error";
};

} // namespace

bool ContentJson::parse(const std::string& text, const std::string& file, json& out,
                        std::vector<std::string>& errors) {
    out = json::parse(text, nullptr, false);
    if (!out.is_discarded()) {
        return true;
    }
    // The parser said no; a second pass finds where and why.
    Locator where(text);
    json::sax_parse(text, &where);
    errors.push_back(file + ": cannot be read as JSON " + where.message());
    out = json();
    return false;
}

std::optional<float> ContentJson::toFloat(const json& value) {
    if (!value.is_number()) {
        return std::nullopt;
    }
    const auto d = value.get<double>();
    if (!std::isfinite(d) || std::abs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::nullopt;
    }
    return static_cast<float>(d);
}

std::optional<int> ContentJson::toInt(const json& value) {
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
            return std::nullopt;
        }
        return static_cast<int>(u);
    }
    if (!value.is_number_integer()) {
        return std::nullopt;
    }
    const auto i = value.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(i);
}

} // namespace qb
