// Whole-file reads, a file's first bytes and appends, through the C library's files.
#include "platform/core/FileText.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace qb {
namespace {

class FileTextTest : public test::TempFolderTest {
  protected:
    FileTextTest() : TempFolderTest("quibbet-filetext") {}
};

TEST_F(FileTextTest, ReadsEveryByteAsItIs) {
    // Bytes a text-mode read or a stream's formatting would change: a NUL, CR LF, a byte past 0x7F.
    const std::string bytes("a\0b\r\nc\xff", 7);
    const std::string path = write("bytes.bin", bytes);
    EXPECT_EQ(FileText::read(path), bytes);
    // Larger than one read's chunk.
    const std::string big(40000, 'x');
    EXPECT_EQ(FileText::read(write("big.txt", big)), big);
    EXPECT_EQ(FileText::head(path, 3), std::string("a\0b", 3));
    EXPECT_EQ(FileText::head(path, 100), bytes);
    EXPECT_EQ(FileText::read(write("empty.txt", "")), "");
}

TEST_F(FileTextTest, NothingForAMissingFileOrAFolder) {
    EXPECT_EQ(FileText::read((dir / "missing.json").string()), std::nullopt);
    EXPECT_EQ(FileText::read(dir.string()), std::nullopt);
    EXPECT_EQ(FileText::head(dir.string(), 24), std::nullopt);
}

TEST_F(FileTextTest, AppendsAfterWhatIsThere) {
    const std::string path = (dir / "scores.tsv").string();
    EXPECT_TRUE(FileText::append(path, "one\t1\n"));
    EXPECT_TRUE(FileText::append(path, "two\t2\n"));
    EXPECT_EQ(FileText::read(path), "one\t1\ntwo\t2\n");
    EXPECT_FALSE(FileText::append((dir / "no-such-folder" / "scores.tsv").string(), "x"));
}

} // namespace
} // namespace qb
