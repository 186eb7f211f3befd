// The real executable meeting bad content and a data folder SQLite cannot use: it says so, naming what is
// wrong, and never aborts.
#include "ShellRun.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The game with these arguments, stdout and stderr together.
qb::test::ShellRun runExe(const std::string& args) {
    return qb::test::ShellRun::of("'" + std::string(QUIBBET_EXE) + "' " + args);
}

class StartupProblems : public qb::test::TempFolderTest {
  protected:
    [[nodiscard]] std::string script(const std::string& text) const { return write("steps.qs", text); }
};

TEST_F(StartupProblems, TemplateNumbersOutOfRangeAreNamedAndExitTwo) {
    struct Case {
        const char* number;
        const char* entry;
    };
    // Too large for any number, too large for the float a position is, too large for the int an order is.
    const Case cases[] = {{"1e999", "nodes[0].pos[0]"}, {"1e300", "\"pos\""}, {"99999999999", "\"sort\""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const fs::path content = dir / "content";
        fs::remove_all(content);
        fs::copy(std::string(QUIBBET_TEST_SOURCE_DIR) + "/content", content, fs::copy_options::recursive);
        const bool sort = std::string(c.entry) == "\"sort\"";
        std::ofstream(content / "templates" / "Broken.json")
            << (sort ? R"({"nodes":[{"path":"","image":{"sort":)" + std::string(c.number) + "}}]}"
                     : R"({"nodes":[{"path":"","pos":[)" + std::string(c.number) + ",0]}]}");
        const qb::test::ShellRun r =
            runExe("--headless --content '" + content.string() + "' --data-dir '" + (dir / "data").string() +
                   "' --script '" + script("wait 1\n") + "'");
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_NE(r.output.find("Broken.json"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.entry), std::string::npos) << r.output;
    }
}

TEST_F(StartupProblems, DataFolderTooLongForSqliteIsSaidAtTheStart) {
    fs::path data = fs::canonical(dir);
    while (data.string().size() < 500) {
        data /= std::string(100, 'd');
    }
    const qb::test::ShellRun r =
        runExe("--headless --data-dir '" + data.string() + "' --script '" + script("wait 1\n") + "'");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("SQLite opens no file whose path is longer than"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("will be lost when the game ends"), std::string::npos) << r.output;
}

} // namespace
