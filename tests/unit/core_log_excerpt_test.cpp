// What the log may quote of outside data: bounded, and never a byte a terminal would take as a command.
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace qb {
namespace {

TEST(LogExcerpt, EscapesWhatATerminalWouldObey) {
    struct Case {
        std::string data;
        std::string shown;
    };
    const Case cases[] = {
        {"JP", "JP"},
        {"カードを集めよう", "カードを集めよう"},
        {"line\r\nnext\ttab", R"(line\r\nnext\ttab)"},
        {"\x1b]0;owned\x07\x1b[2J", R"(\x1b]0;owned\x07\x1b[2J)"},
        {std::string("nul\0del\x7f", 8), "nul\\x00del\\x7f"},
        {"back\\slash", "back\\\\slash"},
        // C1 controls, written as UTF-8, are commands to many terminals too.
        {"\xC2\x9B"
         "31m",
         "\\u009b31m"},
        // Bytes that are not UTF-8: a stray continuation, a cut sequence, an overlong form, a surrogate.
        {"\x80"
         "a\xE3\x82"
         "b\xC0\xAF\xED\xA0\x80",
         R"(\x80a\xe3\x82b\xc0\xaf\xed\xa0\x80)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Log::excerpt(c.data), c.shown);
    }
}

TEST(LogExcerpt, LongDataIsCutAndItsSizeSaid) {
    const std::string body(1'200'000, 'x');
    const std::string shown = Log::excerpt(body);
    EXPECT_EQ(shown, std::string(Log::defaultExcerptBytes, 'x') + "... (1200000 bytes in all)");

    // The bound holds for the escaped form, and a cut never splits a character.
    const std::string escapes = Log::excerpt(std::string(500, '\x1b'), 10);
    EXPECT_EQ(escapes, "\\x1b\\x1b... (500 bytes in all)");
    std::string kana;
    for (int i = 0; i < 100; ++i) {
        kana += "カ";
    }
    EXPECT_EQ(Log::excerpt(kana, 7), "カカ... (300 bytes in all)");
}

} // namespace
} // namespace qb
