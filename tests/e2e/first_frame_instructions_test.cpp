// Instructions from process start to the first frame, as valgrind counts them (a count a busy machine does
// not change): the game's headless first frame costs at most a fifth more than a floor program's drawing of
// the same title (its pictures, font and texts) with SDL alone.
#include "ShellRun.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace qb::test {
namespace {

namespace fs = std::filesystem;

// The instructions of callgrind's first dump (the program up to the function named by --dump-before).
long long firstDump(const fs::path& out) {
    std::ifstream in(out.string() + ".1");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("summary: ", 0) == 0) {
            return std::stoll(line.substr(9));
        }
    }
    return -1;
}

class FirstFrameInstructions : public TempFolderTest {
  protected:
    // Runs `program` under callgrind in the test's folder, counting up to `stop`.
    long long count(const std::string& name, const std::string& stop, const std::string& program) {
        const fs::path out = dir / (name + ".out");
        const ShellRun r =
            ShellRun::of("cd '" + dir.string() + "' && valgrind --tool=callgrind --callgrind-out-file='" +
                         out.string() + "' '--dump-before=" + stop + "' " + program + " 2>&1");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return firstDump(out);
    }
};

TEST_F(FirstFrameInstructions, AtMostAFifthMoreThanTheFloorsDrawingOfTheTitle) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "valgrind cannot run a sanitizer build";
#elif !defined(NDEBUG)
    GTEST_SKIP()
        << "the count holds for the optimised build, whose run of this test (scripts/test) checks it";
#endif
    if (std::system("command -v valgrind >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "valgrind is not installed";
    }
    // Headless, the first frame drawn is the first one captured; libpng's writer is made for it after the
    // frame is drawn.
    const std::string script = write("first.qs", "screenshot " + (dir / "first.png").string() + "\nquit\n");
    const long long game = count("game", "png_create_write_struct",
                                 std::string(QUIBBET_EXE) + " --headless --data-dir '" +
                                     (dir / "data").string() + "' --script '" + script + "'");
    const long long floor = count("floor", "floor_bench::firstFrameDone*", QUIBBET_TITLE_FLOOR);
    ASSERT_GT(game, 0);
    ASSERT_GT(floor, 0);
    EXPECT_LE(game * 5, floor * 6) << "game " << game << " instructions, floor " << floor;
}

} // namespace
} // namespace qb::test
