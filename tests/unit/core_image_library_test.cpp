// The picture library's scan: names and sizes from PNG and WebP headers, and what it leaves out.
#include "platform/core/ImageLibrary.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace qb {
namespace {

// Writes small picture files into a temporary folder, has a fresh ImageLibrary scan it and checks
// which names and sizes come out. hex() turns each pair of digits into one byte, and the constants
// built with it serve both tests, whole as good pictures and cut short or under a wrong ending as
// bad ones. The files must be in place before scan() runs.
std::string hex(const std::string& digits) {
    std::string out;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        out.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// The first bytes of real files, 300x17: a PNG, and cwebp's three kinds of WebP.
const std::string png = hex("89504e470d0a1a0a0000000d494844520000012c00000011080300000000000000");
const std::string lossless = hex("5249464622000000574542505650384c160000002f2b0104000750c4fe47");
const std::string lossy = hex("52494646600000005745425056503820540000009005009d012a2c011100");
const std::string extended = hex("524946468400000057454250565038580a000000100000002b0100100000");

class ImageLibraryTest : public test::TempFolderTest {
  protected:
    ImageLibraryTest() : TempFolderTest("quibbet-images") {}
};

TEST_F(ImageLibraryTest, ReadsTheSizeOfEveryKind) {
    std::filesystem::create_directories(dir / "images" / "ui");
    std::filesystem::create_directories(dir / "Cards");
    (void)write("images/ui/png@2x.png", png);
    (void)write("images/ui/lossless@2x.webp", lossless);
    (void)write("images/ui/lossy.webp", lossy);
    (void)write("Cards/00_extended@2x.webp", extended);
    ImageLibrary library;
    ASSERT_TRUE(library.scan(dir.string()));
    struct Case {
        const char* name;
        float pixelsPerUnit;
    };
    // A file under images/ is named without that folder, while one under Cards/ keeps it. "@2x" in
    // the name gives 200 pixels per unit instead of 100.
    for (const Case c : {Case{"ui/png@2x", 200.0F}, Case{"ui/lossless@2x", 200.0F}, Case{"ui/lossy", 100.0F},
                         Case{"Cards/00_extended@2x", 200.0F}}) {
        SCOPED_TRACE(c.name);
        const Image* image = library.find(c.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, 300);
        EXPECT_EQ(image->height, 17);
        EXPECT_FLOAT_EQ(image->pixelsPerUnit, c.pixelsPerUnit);
    }
    // A name given with either ending finds the picture.
    EXPECT_EQ(library.find("ui/lossy.webp"), library.find("ui/lossy"));
    // Equal pointers mean one shared entry; two nulls cannot pass here, since the loop above found
    // both short names.
    EXPECT_EQ(library.find("ui/png@2x.png"), library.find("ui/png@2x"));
    EXPECT_EQ(library.size(), 4U);
}

// Each bad file fails differently: 24 of 30 header bytes, a RIFF file of another kind, text named
// .png, and PNG bytes named .txt. The scan still succeeds and keeps the good one.
TEST_F(ImageLibraryTest, LeavesOutWhatIsNotAPicture) {
    std::filesystem::create_directories(dir / "images");
    (void)write("images/short.webp", lossless.substr(0, 24));
    (void)write("images/riff.webp", std::string("RIFF\x10\0\0\0WAVEfmt ", 16) + std::string(20, '\0'));
    (void)write("images/text.png", std::string(40, 'x'));
    (void)write("images/notes.txt", png);
    (void)write("images/ok.webp", lossless);
    ImageLibrary library;
    ASSERT_TRUE(library.scan(dir.string()));
    EXPECT_EQ(library.size(), 1U);
    EXPECT_TRUE(library.has("ok"));
}

} // namespace
} // namespace qb
