// The engine's one log, the bounded, escaped excerpts of outside data it may quote, and the tests' capture.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

enum class LogLevel { Info, Error };

// The engine's one debug log. Lines go to stderr and to any attached sink (tests capture lines).
class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void info(const std::string& line);
    static void error(const std::string& line);
    static void write(LogLevel level, const std::string& line);

    // Returns a handle for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int handle);
    static void setEcho(bool value);

    // What a line may quote of data that came from outside (a server's answer, a file's contents): at most
    // about `maxBytes` bytes of it, with control bytes, backslashes and bytes that are not UTF-8 escaped
    // (\n, \\, \x1b, \u009b), and the full size noted when it was cut.
    static constexpr std::size_t defaultExcerptBytes = 200;
    static std::string excerpt(std::string_view data, std::size_t maxBytes = defaultExcerptBytes);

  private:
    struct Entry {
        int handle;
        Sink sink;
    };
    static std::vector<Entry>& sinks();
    static bool& echo();
};

// Collects every line while alive; tests assert on it.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    LogCapture(LogCapture&&) = delete;
    LogCapture& operator=(LogCapture&&) = delete;

    [[nodiscard]] bool contains(const std::string& text) const;
    [[nodiscard]] int count(const std::string& text) const;
    [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
    // Lines written at error level.
    [[nodiscard]] int errorCount() const { return errors_; }
    void clear() {
        lines_.clear();
        errors_ = 0;
    }

  private:
    int handle_;
    std::vector<std::string> lines_;
    int errors_ = 0;
};

} // namespace qb
