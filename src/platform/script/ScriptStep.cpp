// Checking a script line's arguments against its step's form.
#include "platform/script/ScriptStep.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace qb {

namespace {

// Splits a step's argument form into words once, then matches a script line's arguments against
// them. The constructor finds the word, if any, that ends in the mark below; check() compares the
// counts, pairs each argument with its word and leaves the value to checkWord(). The first misfit
// is returned as text, and empty text means the line fits.
const std::string restMark = "...";

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The whole text must be a number: "5s" fails because parsing stops early, and "inf", "nan" or an
// overflowing 1e999 fail the finite test.
bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite(out);
}

} // namespace

ScriptStep::ScriptStep(std::string name, std::string args, std::string help)
    : name_(std::move(name)), args_(std::move(args)), help_(std::move(help)) {
    std::istringstream in(args_);
    std::string word;
    while (in >> word) {
        words_.push_back(word);
    }
    rest_ = words_.size();
    for (std::size_t i = 0; i < words_.size(); ++i) {
        // Only the first open word counts. For "TEXT..." the index is 0; for "NAME SECONDS" it
        // stays 2, one past the end.
        if (endsWith(words_[i], restMark)) {
            rest_ = i;
            break;
        }
    }
}

std::string ScriptStep::usage() const {
    return args_.empty() ? name_ : name_ + " " + args_;
}

std::string ScriptStep::checkWord(const std::string& word, const std::string& value) {
    double number = 0.0;
    // The size test lets a lone "|" stand for an ordinary word.
    if (word.find('|') != std::string::npos && word.size() > 1) {
        std::istringstream alternatives(word);
        std::string one;
        while (std::getline(alternatives, one, '|')) {
            if (one == value) {
                return {};
            }
        }
        return "one of " + word + " / \"" + value + "\"";
    }
    if (word == "SECONDS" || word == "HOURS") {
        if (!parseNumber(value, number) || number < 0.0) {
            return std::string("a number of ") + (word == "SECONDS" ? "seconds" : "hours") + " / \"" + value +
                   "\"";
        }
    } else if (word == "X" || word == "Y") {
        if (!parseNumber(value, number)) {
            return "a number for " + word + " / \"" + value + "\"";
        }
    } else if (word == "N") {
        // Digits only, so "-1" and "1.0" are refused. The size of the number is not limited here.
        if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) {
            return "a whole number for N / \"" + value + "\"";
        }
    }
    return {};
}

std::string ScriptStep::check(const std::vector<std::string>& given) const {
    const bool hasRest = rest_ < words_.size();
    // An open word needs at least one argument, so the number of words is then a minimum;
    // otherwise it must match exactly.
    if (hasRest ? given.size() < words_.size() : given.size() != words_.size()) {
        return usage() + " / " + std::to_string(given.size()) + " argument" + (given.size() == 1 ? "" : "s");
    }
    // Words before the open one take arguments from the front, words after it from the back.
    const std::size_t tail = hasRest ? words_.size() - rest_ - 1 : 0;
    for (std::size_t i = 0; i < given.size(); ++i) {
        std::size_t w = i;
        if (hasRest && i >= rest_) {
            // For "NAME N... SECONDS" with four arguments, tail is 1: arguments 1 and 2 go to N,
            // and argument 3 to word 3 - (4 - 3) = 2, SECONDS.
            w = i + tail >= given.size() ? words_.size() - (given.size() - i) : rest_;
        }
        std::string word = words_[w];
        if (w == rest_) {
            // Without the mark the word gets its usual check, so every argument taken by "N..."
            // must be a whole number.
            word.resize(word.size() - restMark.size());
        }
        const std::string error = checkWord(word, given[i]);
        if (!error.empty()) {
            return error;
        }
    }
    return {};
}

} // namespace qb
