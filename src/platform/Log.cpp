/*
 * Sends each line to stderr while echo is on, then to the sinks in the order they were added. The
 * sink list and the echo switch are function-local statics, created on first use, so logging also
 * works during static initialisation. A capture is a sink that collects lines for its own
 * lifetime.
 */
#include "platform/Log.h"

#include <cstdio>

namespace qb {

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
        std::fprintf(stderr, "%s %s\n", level == LogLevel::Info ? "[info]" : "[error]", line.c_str());
    }
    // Copy: a sink may detach itself while being called.
    const auto list = sinks();
    for (const auto& e : list) {
        e.sink(level, line);
    }
}

// Handles count up from 1 and are not reused, so a stale one can't remove another sink.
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

// The sink holds `this`, so it must be detached before the object goes.
LogCapture::~LogCapture() {
    Log::removeSink(handle_);
}

bool LogCapture::contains(const std::string& text) const {
    return count(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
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
