// Writing log lines to stderr and the sinks, and escaping excerpts of outside data so no control byte passes.
#include "platform/core/Log.h"

#include <array>
#include <cstdio>

namespace qb {

namespace {

// Length of the well-formed UTF-8 sequence at data[at], or 0 when the byte there does not start one.
std::size_t utf8Length(std::string_view data, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
    const unsigned char lead = byte(at);
    std::size_t n = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        lo = lead == 0xE0 ? 0xA0 : 0x80; // no overlong forms
        hi = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        lo = lead == 0xF0 ? 0x90 : 0x80;
        hi = lead == 0xF4 ? 0x8F : 0xBF; // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (at + n > data.size() || byte(at + 1) < lo || byte(at + 1) > hi) {
        return 0;
    }
    for (std::size_t i = 2; i < n; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) {
            return 0;
        }
    }
    return n;
}

std::string hexEscape(const char* prefix, unsigned value, int digits) {
    std::array<char, 16> buf{};
    std::snprintf(buf.data(), buf.size(), "%s%0*x", prefix, digits, value);
    return buf.data();
}

// The printable form of the piece of `data` at `at`; `used` is set to the bytes it stands for. A terminal
// takes C0 and C1 controls (and stray bytes, on 8-bit terminals) as commands, so none passes raw.
std::string printable(std::string_view data, std::size_t at, bool escapeBackslash, std::size_t& used) {
    const auto c = static_cast<unsigned char>(data[at]);
    used = 1;
    switch (c) {
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    case '\\':
        return escapeBackslash ? "\\\\" : "\\";
    default:
        break;
    }
    if (c < 0x20 || c == 0x7F) {
        return hexEscape("\\x", c, 2);
    }
    if (c < 0x80) {
        return std::string(1, static_cast<char>(c));
    }
    const std::size_t n = utf8Length(data, at);
    if (n == 0) {
        return hexEscape("\\x", c, 2);
    }
    used = n;
    if (c == 0xC2 && static_cast<unsigned char>(data[at + 1]) < 0xA0) {
        return hexEscape("\\u", static_cast<unsigned char>(data[at + 1]), 4);
    }
    return std::string(data.substr(at, n));
}

} // namespace

std::vector<Log::Entry>& Log::sinks() {
    static std::vector<Entry> list;
    return list;
}

bool& Log::echo() {
    static bool value = true;
    return value;
}

void Log::info(const std::string& line) {
    write(LogLevel::Info, line);
}
void Log::error(const std::string& line) {
    write(LogLevel::Error, line);
}

void Log::write(LogLevel level, const std::string& line) {
    if (echo()) {
        // Lines that quote outside data use excerpt(); this only keeps a stray control byte off the terminal.
        std::string shown;
        shown.reserve(line.size());
        for (std::size_t at = 0, used = 0; at < line.size(); at += used) {
            shown += printable(line, at, false, used);
        }
        std::fprintf(stderr, "%s %s\n", level == LogLevel::Info ? "[info]" : "[error]", shown.c_str());
    }
    // Copy: a sink may detach itself while being called.
    const auto list = sinks();
    for (const auto& e : list) {
        e.sink(level, line);
    }
}

std::string Log::excerpt(std::string_view data, std::size_t maxBytes) {
    std::string out;
    std::size_t at = 0;
    while (at < data.size()) {
        std::size_t used = 0;
        std::string piece = printable(data, at, true, used);
        if (out.size() + piece.size() > maxBytes) {
            break;
        }
        out += piece;
        at += used;
    }
    if (at < data.size()) {
        out += "... (" + std::to_string(data.size()) + " bytes in all)";
    }
    return out;
}

int Log::addSink(Sink sink) {
    static int next = 1;
    const int h = next++;
    sinks().push_back(Entry{h, std::move(sink)});
    return h;
}

void Log::removeSink(int handle) {
    auto& list = sinks();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->handle == handle) {
            list.erase(it);
            return;
        }
    }
}

void Log::setEcho(bool value) {
    echo() = value;
}

LogCapture::LogCapture()
    : handle_(Log::addSink([this](LogLevel level, const std::string& line) {
          lines_.push_back(line);
          errors_ += level == LogLevel::Error ? 1 : 0;
      })) {}

LogCapture::~LogCapture() {
    Log::removeSink(handle_);
}

bool LogCapture::contains(const std::string& text) const {
    return count(text) > 0;
}

int LogCapture::count(const std::string& text) const {
    int n = 0;
    for (const auto& l : lines_) {
        if (l.find(text) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

} // namespace qb
