/*
 * Checks how a number is written into a row of image slots, with blanks or with zeros in front,
 * and how a 16-character id is drawn from a seeded generator. The fixture sets every slot to a
 * stale picture before the call and reads the row back as text, so each expectation is a plain
 * string.
 */
#include "match/Functions.h"
#include "platform/core/Image.h"
#include "platform/core/ImageSlot.h"
#include "platform/core/Random.h"
#include "shell/CmnMng.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace qb {
namespace {

// Renders the slots left to right (highest slot first): a digit, or '_' for an empty slot.
class Digits : public ::testing::Test {
  protected:
    Digits() {
        for (std::size_t d = 0; d < pictures.size(); ++d) {
            pictures[d].name = std::to_string(d);
            // The pointers stay valid because the pictures live in a fixed-size member array.
            sprites.push_back(&pictures[d]);
        }
    }
    std::string run(bool zeros, int score, int digit, std::size_t slotCount) {
        // Sized up front: slots keeps pointers into this vector, and growing it later would leave
        // them dangling.
        std::vector<ImageSlot> storage(slotCount);
        std::vector<ImageSlot*> slots;
        for (auto& s : storage) {
            s.image = &stale; // whatever the slot showed before must be replaced
            slots.push_back(&s);
        }
        if (zeros) {
            Functions::DispNumberZero(score, digit, slots, sprites);
        } else {
            Functions::DispNumber(score, digit, slots, sprites);
        }
        std::string out;
        // Slot 0 holds the units, so walking backwards gives reading order: 105 in four slots
        // reads _105. A '?' is a slot the call left alone.
        for (auto it = storage.rbegin(); it != storage.rend(); ++it) {
            out += it->image == nullptr ? "_" : it->image == &stale ? "?" : it->image->name;
        }
        return out;
    }

    std::array<Image, 10> pictures{};
    Image stale;
    std::vector<const Image*> sprites;
};

TEST_F(Digits, TableOfCases) {
    struct Case {
        int score;
        int digit;
        const char* hidden; // DispNumber
        const char* padded; // DispNumberZero
    };
    // Only the lowest digits fit, and blanks replace zeros only in front of the whole number:
    // 10005 in four slots is 0005 in both forms, while 7 is ___7 or 0007. Zero still shows one
    // digit.
    const Case cases[] = {
        {0, 1, "0", "0"},           {0, 2, "_0", "00"},         {7, 4, "___7", "0007"},
        {10, 2, "10", "10"},        {59, 4, "__59", "0059"},    {100, 3, "100", "100"},
        {105, 4, "_105", "0105"},   {9999, 4, "9999", "9999"},  {10000, 4, "0000", "0000"},
        {12345, 4, "2345", "2345"}, {10005, 4, "0005", "0005"}, {18, 2, "18", "18"},
        {123, 2, "23", "23"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(false, c.score, c.digit, static_cast<std::size_t>(c.digit)), c.hidden) << c.score;
        EXPECT_EQ(run(true, c.score, c.digit, static_cast<std::size_t>(c.digit)), c.padded) << c.score;
    }
}

TEST_F(Digits, NoSlotsOrFewerDigitsThanSlotsTouchOnlyWhatIsAsked) {
    EXPECT_EQ(run(false, 5, 0, 2), "??");
    EXPECT_EQ(run(false, 5, -1, 2), "??");
    // Two digits asked of four slots: the units and tens are written, the upper two keep the stale
    // picture.
    EXPECT_EQ(run(true, 42, 2, 4), "??42");
}

TEST(MakeUuid, SixteenDigitsOrAsciiLettersFromTheSharedGenerator) {
    Random a(5);
    Random b(5);
    for (int i = 0; i < 50; ++i) {
        Functions::makeUUID(a);
        const std::string id = CmnMng::UUID;
        ASSERT_EQ(id.size(), 16U);
        for (const char ch : id) {
            EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))
                << id;
        }
        const std::string chars = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        EXPECT_EQ(id[0],
                  chars[static_cast<std::size_t>(b.range(0, 62))]); // the first draw is the first character
        // One id takes sixteen draws. Skipping the other fifteen keeps b in step with a for the
        // next round.
        for (int k = 1; k < 16; ++k) {
            (void)b.range(0, 62);
        }
    }
    // The id is static and would otherwise stay set for later tests.
    CmnMng::UUID.clear();
}

} // namespace
} // namespace qb
