// A first start writes every default setting; they go to disk together, so the disk is synced at most twice
// before the first frame is drawn (and at all: the settings' one batch). Counted with strace.
#include "ShellRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace qb::test {
namespace {

namespace fs = std::filesystem;

TEST(FirstLaunch, SyncsTheDiskAtMostTwiceBeforeTheFirstFrame) {
    if (std::system("command -v strace >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "strace is not installed";
    }
    std::string pattern = (fs::temp_directory_path() / "quibbet-syncs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    std::ofstream(dir / "first.qs") << "screenshot " << (dir / "first.png").string() << "\nquit\n";
    const fs::path trace = dir / "trace.txt";
    // LeakSanitizer cannot run under a tracer: a sanitizer build leaves its leak check to the other tests.
    const ShellRun r =
        ShellRun::of("ASAN_OPTIONS=detect_leaks=0 strace -f -e trace=fsync,fdatasync,write -o '" +
                     trace.string() + "' " + QUIBBET_EXE + " --headless --data-dir '" +
                     (dir / "data").string() + "' --script '" + (dir / "first.qs").string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(trace);
    std::string line;
    int before = 0;
    int all = 0;
    bool drawn = false;
    while (std::getline(in, line)) {
        if (line.find("First frame drawn") != std::string::npos) {
            drawn = true;
        }
        if (line.find("fsync(") != std::string::npos || line.find("fdatasync(") != std::string::npos) {
            ++all;
            before += drawn ? 0 : 1;
        }
    }
    EXPECT_TRUE(drawn) << r.output;
    EXPECT_LE(before, 2);
    // The batch of defaults, and folding the log into the file at the end.
    EXPECT_LE(all, 6);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
} // namespace qb::test
