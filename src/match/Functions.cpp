// Showing a number in digit pictures, and making the installation's identifier.
#include "match/Functions.h"

#include "platform/core/ImageSlot.h"
#include "platform/core/Random.h"
#include "shell/CmnMng.h"

namespace qb {

namespace {
// Draws a number into a row of picture slots and makes random identifiers. DispNumber and
// DispNumberZero both go through fill, which takes the digits from the units up and uses this
// digit count to tell leading zeros from inner ones.
int decimalDigits(int score) {
    int n = 1;
    while (score >= 10) {
        score /= 10;
        ++n;
    }
    return n;
}

void show(ImageSlot* slot, const Image* img) {
    if (slot != nullptr) {
        slot->image = img;
    }
}

// Digits beyond the given slots are dropped: 12345 with digit 4 shows 2345. Fewer than ten sprites
// leaves the slots untouched.
void fill(int score, int digit, const std::vector<ImageSlot*>& renderers,
          const std::vector<const Image*>& sprites, bool zeros) {
    if (digit <= 0 || sprites.size() < 10) {
        return;
    }
    const int len = decimalDigits(score);
    // A tenth slot would take pow past the range of a 32-bit int.
    long long pow = 1;
    for (int i = 0; i < digit && static_cast<std::size_t>(i) < renderers.size(); ++i) {
        const int d = static_cast<int>((score / pow) % 10);
        ImageSlot* slot = renderers[static_cast<std::size_t>(i)];
        // For 105, len is 3, so the zero at i = 1 is drawn; for 7, len is 1, so slots 1 and up
        // count as leading.
        if (i >= 1 && d == 0 && i >= len - 1) {
            show(slot, zeros ? sprites[0] : nullptr);
        } else {
            show(slot, sprites[static_cast<std::size_t>(d)]);
        }
        pow *= 10;
    }
}
} // namespace

void Functions::DispNumber(int score, int digit, const std::vector<ImageSlot*>& renderers,
                           const std::vector<const Image*>& sprites) {
    fill(score, digit, renderers, sprites, false);
}

void Functions::DispNumberZero(int score, int digit, const std::vector<ImageSlot*>& renderers,
                               const std::vector<const Image*>& sprites) {
    fill(score, digit, renderers, sprites, true);
}

std::string Functions::makeIdentifier(Random& random) {
    static const char* chars = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string id;
    for (int i = 0; i < 16; ++i) {
        // 62 is the length of chars and must change with it.
        id.push_back(chars[random.range(0, 62)]);
    }
    return id;
}

void Functions::makeUUID(Random& random) {
    // Replaces the identifier already held, without a check.
    CmnMng::UUID = makeIdentifier(random);
}

} // namespace qb
