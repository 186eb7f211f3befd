// The real executable, run as a person or CI would: options, exit codes, screenshots, sound fallback.
#include "PublisherServerProcess.h"
#include "ShellRun.h"
#include "TempFolder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdio>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>
#include <system_error>

namespace {

namespace fs = std::filesystem;

using RunResult = qb::test::ShellRun;

RunResult runExe(const std::string& envPrefix, const std::string& args) {
    return RunResult::of(envPrefix + " '" + std::string(QUIBBET_EXE) + "' " + args);
}

class Executable : public qb::test::TempFolderTest {
  protected:
    [[nodiscard]] std::string script(const std::string& text) const { return write("steps.qs", text); }
    [[nodiscard]] std::string headless(const std::string& extra) const {
        return "--headless --seed 3 --data-dir '" + (dir / "data").string() + "' " + extra;
    }
};

TEST_F(Executable, BadOptionsPrintTheUsageAndExitTwo) {
    for (const char* bad : {"--bogus", "--screen 12x", "--screen 720", "--seed abc", "--lang fr",
                            "--platform windows", "--script"}) {
        const RunResult r = runExe("", bad);
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.output.find("Usage: quibbet"), std::string::npos) << bad;
    }
    const RunResult version = runExe("", "--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.output.find("quibbet 1."), std::string::npos);
}

TEST_F(Executable, BadConfigurationStopsNamingTheFileAndKey) {
    struct Case {
        const char* json;
        const char* expected;
    };
    for (const Case& c :
         {Case{R"({"appKey": 5})", "appKey: expected a text"}, Case{R"({"KidsFlag": "yes"})", "KidsFlag"},
          Case{R"({"appKey": )", "not a JSON object"}}) {
        const fs::path file = dir / "config.json";
        std::ofstream(file) << c.json;
        const RunResult r =
            runExe("", headless("--config '" + file.string() + "' --script '" + script("wait 1\n") + "'"));
        EXPECT_EQ(r.exitCode, 2) << c.json;
        EXPECT_NE(r.output.find(file.string() + ": "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    }
}

TEST_F(Executable, WithoutADisplayItNamesTheRemedy) {
    const RunResult r = runExe("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST_F(Executable, AFailedStepExitsOneWithItsLine) {
    const RunResult r =
        runExe("", headless("--script '" + script("wait 0.5\nexpect-active NoSuchThing true\n") + "'"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("line 2"), std::string::npos) << r.output;
}

TEST_F(Executable, ScreenshotHasTheEmulatedSizeAndAPicture) {
    const fs::path shot = dir / "title.png";
    const RunResult r = runExe("", headless("--screen 1080x2340 --script '" +
                                            script("wait 3\nscreenshot " + shot.string() + "\n") + "'"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1080);
    EXPECT_EQ(s->h, 2340);
    std::set<Uint32> colours;
    for (int y = 0; y < s->h; y += 37) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * s->pitch);

        for (int x = 0; x < s->w; x += 29) {
            colours.insert(row[x]);
        }
    }
    SDL_FreeSurface(s);
    EXPECT_GT(colours.size(), 50U);
}

TEST_F(Executable, NoSoundDeviceFallsBackToTheDummyDriver) {
    const RunResult r =
        runExe("SDL_AUDIODRIVER=no-such-driver", headless("--script '" + script("wait 1\n") + "'"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("No sound device; using the dummy audio driver"), std::string::npos) << r.output;
}

// Played as a person plays it, in a window with no script: the idle-aware loop must still carry the start-up
// through the server queries and the ad start-up to the start button (the banner loads just after it).
TEST_F(Executable, InteractiveWindowCompletesTheStartUp) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    qb::test::PublisherServerProcess server;
    ASSERT_TRUE(server.start("normal"));
    const fs::path log = dir / "window.log";
    const fs::path runner = dir / "window.sh";
    // The banner's line is awaited, however long a busy machine takes (the bound only ends a hung run), then
    // the window is asked to close as a desktop session would; it must end cleanly.
    std::ofstream(runner) << "'" << QUIBBET_EXE << "' --publisher-url " << server.url() << " --data-dir '"
                          << (dir / "data").string() << "' >'" << log.string() << "' 2>&1 &\n"
                          << "p=$!\n"
                          << "i=0\n"
                          << "until grep -q BannerAdLoadedEvent '" << log.string() << "'; do\n"
                          << "  kill -0 $p 2>/dev/null || break\n"
                          << "  i=$((i + 1)); [ $i -lt 1200 ] || break\n"
                          << "  sleep 0.1\n"
                          << "done\n"
                          << "kill -TERM $p 2>/dev/null\n"
                          << "wait $p\n";
    const RunResult r = runExe("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a sh '" + runner.string() + "'", "");
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("BannerAdLoadedEvent"), std::string::npos) << text;
    EXPECT_EQ(r.exitCode, 0) << r.output << text;
}

// The window draws the same frames as a headless run: a screenshot under a virtual display matches one taken
// without a display, byte for byte. Both runs start afresh against a local server and are captured once the
// start-up is over and the title stands still, so a busy machine's slower start changes nothing.
TEST_F(Executable, WindowUnderXvfbShowsWhatHeadlessShows) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    qb::test::PublisherServerProcess server;
    ASSERT_TRUE(server.start("normal"));
    const auto steps = [&](const fs::path& shot) {
        const fs::path p = dir / (shot.stem().string() + ".qs");
        std::ofstream(p) << "wait-until-active StartButton 60\nwait 3\nscreenshot " << shot.string() << "\n";
        return p.string();
    };
    const auto options = [&](const std::string& name, const fs::path& shot) {
        return "--seed 3 --publisher-url " + server.url() + " --data-dir '" + (dir / name).string() +
               "' --script '" + steps(shot) + "'";
    };
    // The display stack (X client, GL driver, D-Bus) keeps allocations to process exit that are not ours;
    // sanitizer builds check leaks in the headless runs instead.
    const fs::path windowShot = dir / "window.png";
    const RunResult w = runExe("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a", options("window-data", windowShot));
    ASSERT_EQ(w.exitCode, 0) << w.output;
    const fs::path headlessShot = dir / "headless.png";
    const RunResult h = runExe("", "--headless " + options("headless-data", headlessShot));
    ASSERT_EQ(h.exitCode, 0) << h.output;
    std::ifstream a(windowShot, std::ios::binary);
    std::ifstream b(headlessShot, std::ios::binary);
    const std::string bytesA((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
    const std::string bytesB((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytesA.empty());
    // Sizes only: the pictures themselves are kept in the test's folder for a look.
    EXPECT_TRUE(bytesA == bytesB) << "window.png (" << bytesA.size() << " bytes) differs from headless.png ("
                                  << bytesB.size() << " bytes)";
}

} // namespace
