// The executable as it ships, run as a person would: it plays with no server named, refuses a display it
// cannot show a window on, puts the share message on the desktop's clipboard, and refuses bad input.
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

namespace qb::test {
namespace {

namespace fs = std::filesystem;

// Matched word for word against the game's output, so a change to the program's wording has to be
// made here too.
constexpr const char* announcement = "No publisher address is configured: a built-in stand-in answers";
// A run under a virtual display: the display stack keeps allocations to process exit that are not ours.
constexpr const char* windowEnv = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a";

// The shell's `command -v` exits with zero only when it finds the program, and its own output is
// thrown away. The name goes into the command unquoted, so pass a plain program name.
bool have(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Counts matches that do not overlap, because each search resumes after the whole previous match:
// "aa" is found twice in "aaaa". `part` must not be empty, or the search would stay at the same
// place for ever.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++n;
    }
    return n;
}

class ShippedRun : public qb::test::TempFolderTest {
  protected:
    ShippedRun() : TempFolderTest("quibbet-shipped") {}
    // Gives the file's bytes unchanged, line ends included. A file that cannot be opened reads as
    // an empty string, so a missing log or paste shows up as a failed expectation in the test.
    [[nodiscard]] std::string read(const std::string& name) const {
        std::ifstream in(dir / name);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The game with its own data folder; no publisher address is given unless `args` gives one.
    [[nodiscard]] std::string game(const std::string& args) const {
        // The paths are quoted for the shell, but `args` is appended as it is, so callers quote
        // their own paths. Runs within one test share the same data folder.
        return "'" + std::string(QUIBBET_EXE) + "' --seed 3 --data-dir '" + (dir / "data").string() + "' " +
               args;
    }
};

TEST_F(ShippedRun, WithNoPublisherNamedTheStartUpReachesTheStartMenuAndSaysWhoAnswered) {
    const std::string script = write("start.qs", "wait-until-active StartButton 20\n"
                                                 "tap StartButton\n"
                                                 "wait-until-active ModeBtn0 5\n"
                                                 "expect-active AlertNetwork false\n");
    // A script step that fails makes the game exit with one, so exit code zero stands for all four
    // steps having passed.
    const ShellRun r = ShellRun::of(game("--headless --script '" + script + "'"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // Exactly once: zero would mean the player is not told who answered, and two that the notice
    // is repeated.
    EXPECT_EQ(occurrences(r.output, announcement), 1U) << r.output;
}

TEST_F(ShippedRun, ADisplayThatCannotShowAWindowIsRefused) {
    // The script is valid, so the display is the only thing left to stop the run.
    const std::string script = write("wait.qs", "wait 1\n");
    // No X server listens on this display number.
    const ShellRun r = ShellRun::of("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:1999 " +
                                    game("--script '" + script + "'"));
    // One, not two: the options are fine and it is the surroundings that fail.
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("Cannot open the display (DISPLAY=:1999)"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST_F(ShippedRun, AWindowedStartPrintsNoSoundProbeOfItsOwn) {
    if (!have("xvfb-run")) {
        GTEST_SKIP() << "xvfb-run is not installed";
    }
    const std::string script = write("wait.qs", "wait 0.5\n");
    // The variable is unset inside the virtual display, so a sound driver chosen by the calling
    // environment cannot hide what a plain start prints. ALSA's library begins its own messages
    // with "ALSA lib".
    const ShellRun r =
        ShellRun::of(std::string(windowEnv) + " env -u SDL_AUDIODRIVER " + game("--script '" + script + "'"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("ALSA lib"), std::string::npos) << r.output;
}

// The share sheet's message is on the clipboard of the desktop session while the game runs: another program
// pastes it.
TEST_F(ShippedRun, TheShareMessageCanBePastedElsewhere) {
    if (!have("xvfb-run") || !have("xclip")) {
        GTEST_SKIP() << "xvfb-run or xclip is not installed";
    }
    // Four `tap-pair` steps clear the eight cards of the mode that the message names below. The
    // last one needs no pause after it, as the next step waits for the result scene itself.
    const std::string script = write("share.qs", "wait-until-active StartButton 20\n"
                                                 "tap StartButton\n"
                                                 "wait-until-active ModeBtn0 5\n"
                                                 "wait 2.5\n"
                                                 "tap ModeBtn0\n"
                                                 "wait-until-active GameScene0(Clone) 1\n"
                                                 "wait 1\n"
                                                 "tap-pair\nwait 2.5\ntap-pair\nwait 2.5\n"
                                                 "tap-pair\nwait 2.5\ntap-pair\n"
                                                 "wait-until-active ResultScene(Clone) 6\n"
                                                 "wait 1\n"
                                                 "tap AdCloseBtn\n"
                                                 "tap ShareBtn\n"
                                                 "wait 0.6\n"
                                                 "expect-shared-count 1\n"
                                                 // Time for the paste; the runner ends it sooner.
                                                 "wait 120\n");
    const std::string log = (dir / "game.log").string();
    const std::string pasted = (dir / "pasted.txt").string();
    // The paste is tried until the message is there (the bound only ends a run that never gets there),
    // then the window is closed.
    const std::string runner = write(
        "share.sh", game("--script '" + script + "'") + " >'" + log + "' 2>&1 &\n" + "p=$!\n" + "i=0\n" +
                        "until grep -q 'Share sheet' '" + log + "' && xclip -o -selection clipboard >'" +
                        pasted + "' 2>/dev/null; do\n" + "  kill -0 $p 2>/dev/null || break\n" +
                        "  i=$((i + 1)); [ $i -lt 1200 ] || break\n" + "  sleep 0.1\n" + "done\n" +
                        "kill -TERM $p 2>/dev/null\n" + "wait $p\n");
    // The game and xclip both run inside the one script given to xvfb-run, so they share a display
    // and with it a clipboard. The loop looks for the log line first, so xclip is not tried before
    // the sheet has opened. If a step fails and the game exits, `kill -0` ends the loop early.
    const ShellRun r = ShellRun::of(std::string(windowEnv) + " sh '" + runner + "'");
    // The runner sends the game's output to this file, so the message has to be looked for here
    // and not in `r.output`.
    const std::string text = read("game.log");
    const std::string marker = "Share sheet (desktop stand-in) opened: message \"";
    const auto at = text.find(marker);
    ASSERT_NE(at, std::string::npos) << r.output << text;
    const auto from = at + std::string(marker).size();
    // Cuts out the text between the marker and the closing quote before ", picture": from `message
    // "abc", picture` it takes abc. The search for the end starts at `from`, so nothing earlier in
    // the log can match.
    const std::string message = text.substr(from, text.find("\", picture", from) - from);
    // In the language of the machine's locale, as a player's game would have it.
    EXPECT_TRUE(message.find("クイベット【8まいモード】を") != std::string::npos ||
                message.find("I cleared Quibbet [8-card mode] in ") != std::string::npos)
        << message;
    // The whole text is compared, so a paste that is cut short or gains a line end fails as well.
    EXPECT_EQ(read("pasted.txt"), message) << text;
}

TEST_F(ShippedRun, AdsFillAsTheCommandLineSays) {
    struct Case {
        const char* options;
        const char* logged;
    };
    const std::string never = write("never.json", R"({"adStandIns": {"fill": "never"}})");
    // The second case sets the option against a configuration file that says the opposite, and the
    // command line must win. The two cases also cover both ways of writing the option, with a
    // space and with an equals sign.
    const Case cases[] = {
        {"--ads-fill never", "BannerAdLoadFailedEvent: "},
        {"--ads-fill=always --config NEVER", "BannerAdLoadedEvent: "},
    };
    for (const auto& c : cases) {
        std::string options = c.options;
        // NEVER holds the place of the file's path, which is known only at run time; 5 is its
        // length. The search minds case, so the "never" of the first case is left alone.
        if (const auto at = options.find("NEVER"); at != std::string::npos) {
            options.replace(at, 5, "'" + never + "'");
        }
        // The log is checked by the script's last step, so the exit code alone tells whether the
        // expected banner event came.
        const std::string script = write("ads.qs", "wait-until-active StartButton 20\nwait 3\nexpect-log " +
                                                       std::string(c.logged) + "\n");
        const ShellRun r = ShellRun::of(game("--headless " + options + " --script '" + script + "'"));
        EXPECT_EQ(r.exitCode, 0) << options << "\n" << r.output;
    }
}

TEST_F(ShippedRun, BadInputExitsTwoNamingWhatIsWrong) {
    struct Case {
        std::string options;
        std::string says;
    };
    // A valid script for the cases that test something else, so that only one thing is wrong in
    // each run.
    const std::string wait = write("wait.qs", "wait 1\n");
    // The expected message includes this path, though the file itself is written only while the
    // table below is built.
    const std::string config = (dir / "config.json").string();
    fs::create_directories(dir / "empty");
    // Building the table writes the files of all its cases before the first run, so each needs a
    // file name of its own.
    const Case cases[] = {
        {"--script '" + (dir / "none.qs").string() + "'",
         "cannot open the script file " + (dir / "none.qs").string() + ": it does not exist"},
        {"--script '" + dir.string() + "'",
         "cannot open the script file " + dir.string() + ": it is a folder"},
        {"--config '" + dir.string() + "' --script '" + wait + "'", dir.string() + ": is a folder"},
        {"--config '" + write("config.json", R"({"publisherServr": "https://info.example.test"})") +
             "' --script '" + wait + "'",
         config + ": publisherServr: not a configuration key"},
        {"--config '" + write("ads.json", R"({"adStandIns": {"fil": "never"}})") + "' --script '" + wait +
             "'",
         "adStandIns: fil: not an ad stand-in setting"},
        {"--config '" + write("http.json", R"({"publisherServer": "http://info.example.test"})") +
             "' --script '" + wait + "'",
         "publisherServer: expected an https:// address"},
        {"--screen 1280x720 --script '" + wait + "'", "--screen 1280x720 is landscape"},
        {"--content '" + (dir / "empty").string() + "' --script '" + wait + "'", "the content in"},
        {"--script '" + write("typo.qs", "wait 1\ntap-pear\n") + "'", "line 2: a known step / \"tap-pear\""},
        {"--script '" + write("form.qs", "wait soon\n") + "'", "line 1: "},
    };
    // A step that runs and fails is a failed run, not bad input.
    const ShellRun failed =
        ShellRun::of(game("--headless --script '" + write("fails.qs", "expect-log no such line\n") + "'"));
    EXPECT_EQ(failed.exitCode, 1) << failed.output;
    for (const auto& c : cases) {
        const ShellRun r = ShellRun::of(game("--headless " + c.options));
        // The exit code alone would not show which check refused the input, so the text is looked
        // for too.
        EXPECT_EQ(r.exitCode, 2) << c.options << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.options << "\n" << r.output;
    }
}

} // namespace
} // namespace qb::test
