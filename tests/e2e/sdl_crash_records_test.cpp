// The real executable, playing solo games to new records, killed with SIGKILL again and again: at random
// moments, right after a new best time was stored, and inside the store's own writes. After every kill the
// store must open intact (SQLite's integrity check, then the store's own open without moving anything
// aside), a best time the game reported must be there, and nothing seen stored before may be gone or go
// back: best times never rise, collected cards stay collected, the device identifier stays. Each data folder
// lives for a few kills, so first starts are killed too. QUIBBET_CRASH_RUNS sets the number of runs
// (default 200; 5000 for a long one).
#include "platform/core/Log.h"
#include "platform/sqlite/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef QUIBBET_EXE
#error "the crash test needs the game (QUIBBET_EXE)"
#endif
#ifndef QUIBBET_KILL_SHIM
#error "the crash test needs the store-kill library (QUIBBET_KILL_SHIM, built by fuzz/CMakeLists.txt)"
#endif

namespace qb::test {
namespace {

namespace fs = std::filesystem;

long runsWanted() {
    const char* v = std::getenv("QUIBBET_CRASH_RUNS");
    const long n = v != nullptr ? std::atol(v) : 0;
    return n > 0 ? n : 200;
}

enum class Kill { None, StoreWrite, AfterNewBest, AtMoment };

struct Outcome {
    bool killed = false;
    int exitCode = -1;
    std::vector<std::string> lines;
};

// What a kill found in the store, and what must stay so from then on.
struct Stored {
    std::map<int, float> best;
    std::set<int> collected;
    std::string uuid;
};

// Runs the game with `env` added, reading its log as it comes; kills it as `kill` says. `at` is the store
// call, the log line or the milliseconds to kill at.
Outcome play(const std::vector<std::string>& args, const std::vector<std::string>& env, Kill kill, long at) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    // Writable copies made before the fork: the child only execs.
    std::vector<std::vector<char>> words;
    for (const auto& a : args) {
        words.emplace_back(a.begin(), a.end());
        words.back().push_back('\0');
    }
    std::vector<char*> argv;
    for (auto& w : words) {
        argv.push_back(w.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        for (const auto& e : env) {
            const auto eq = e.find('=');
            ::setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    Outcome out;
    std::string pending;
    const auto started = std::chrono::steady_clock::now();
    bool sentKill = false;
    const auto killNow = [&] {
        if (!sentKill) {
            ::kill(pid, SIGKILL);
            sentKill = true;
        }
    };
    for (;;) {
        int wait = 1000;
        if (kill == Kill::AtMoment && !sentKill) {
            const auto gone = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  std::chrono::steady_clock::now() - started)
                                  .count();
            if (gone >= at) {
                killNow();
            }
            wait = static_cast<int>(std::max<long>(1, at - gone));
        }
        // A run that neither ends nor logs for two minutes hangs.
        if (std::chrono::steady_clock::now() - started > std::chrono::minutes(2)) {
            ADD_FAILURE() << "the game hung; its last line: " << (out.lines.empty() ? "" : out.lines.back());
            killNow();
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        if (::poll(&p, 1, wait) <= 0) {
            continue;
        }
        char buf[4096];
        const ssize_t n = ::read(pipeFds[0], buf, sizeof buf);
        if (n <= 0) {
            break;
        }
        pending.append(buf, static_cast<std::size_t>(n));
        for (auto nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n')) {
            out.lines.push_back(pending.substr(0, nl));
            pending.erase(0, nl + 1);
            const std::string& line = out.lines.back();
            if (kill == Kill::AfterNewBest && line.find("Leaderboard") != std::string::npos &&
                static_cast<long>(out.lines.size()) >= at) {
                killNow();
            }
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    out.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    out.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// Three solo games on random boards at random paces, so some clears are new bests and some are not.
std::string script(std::mt19937_64& rng) {
    std::ostringstream s;
    s << "wait-until-active StartButton 10\nwait 0.5\ntap StartButton\nwait-until-active ModeBtn0 5\nwait "
         "2.5\n";
    for (int game = 0; game < 3; ++game) {
        const int mode = static_cast<int>(rng() % 2);
        s << "tap ModeBtn" << mode << "\nwait-until-active GameScene" << mode << "(Clone) 1\nwait 1\n";
        const int pairs = mode == 0 ? 4 : 8;
        for (int p = 0; p < pairs; ++p) {
            s << "tap-pair\n";
            if (p + 1 < pairs) {
                s << "wait " << 2.0 + static_cast<double>(rng() % 11) / 10.0 << "\n";
            }
        }
        s << "wait-until-active ResultScene(Clone) 6\nwait 1.5\ntap BackBtn\nwait 0.5\n";
    }
    return s.str();
}

std::string findStore(const fs::path& dataDir) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dataDir, ec), end; it != end && !ec; it.increment(ec)) {
        if (it->path().filename() == "settings.db") {
            return it->path().string();
        }
    }
    return {};
}

// SQLite's full check, on a connection that may replay the write-ahead log as the game's next start would.
std::string integrity(const std::string& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return result;
}

class CrashRecords : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quibbet-crash-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        std::ifstream in(std::string(QUIBBET_TEST_SOURCE_DIR) + "/content/config.json");
        const auto config = nlohmann::json::parse(in);
        boards_[config["leaderboard_8"].get<std::string>()] = 0;
        boards_[config["leaderboard_16"].get<std::string>()] = 1;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    struct Lane {
        int index = 0;
        long runs = 0;
        std::string failure;
        std::map<Kill, long> kills;
        long newBests = 0;
        long clean = 0;
    };

    // Store calls in a whole run.
    struct Calls {
        long fresh = 0;
        long again = 0;
    };

    // One lane's runs over data folders of its own; the first failure stops it.
    void lane(Lane& l, Calls calls) {
        std::mt19937_64 rng(static_cast<std::uint64_t>(l.index) * 7919U + 1U);
        fs::path data;
        Stored seen;
        for (long run = 0; run < l.runs && l.failure.empty(); ++run) {
            if (run % 8 == 0) {
                data = root_ / ("lane" + std::to_string(l.index)) / ("life" + std::to_string(run / 8));
                seen = Stored{};
            }
            const fs::path scriptFile = root_ / ("lane" + std::to_string(l.index) + ".qs");
            std::ofstream(scriptFile) << script(rng);
            const std::vector<std::string> args{QUIBBET_EXE,  "--headless",
                                                "--data-dir", data.string(),
                                                "--seed",     std::to_string(rng() % 100000),
                                                "--ads-fill", "never",
                                                "--script",   scriptFile.string()};
            std::vector<std::string> env;
            const auto kind = static_cast<Kill>(1 + rng() % 3);
            long at = 0;
            if (kind == Kill::StoreWrite) {
                const long within = seen.uuid.empty() ? calls.fresh : calls.again;
                at = 1 + static_cast<long>(rng() % static_cast<std::uint64_t>(within));
                env = shimEnvironment();
                env.push_back("QUIBBET_KILL_AT_STORE_WRITE=" + std::to_string(at));
                env.push_back(std::string("QUIBBET_KILL_AFTER=") + (rng() % 2 == 0 ? "1" : "0"));
            } else if (kind == Kill::AfterNewBest) {
                at = 1 + static_cast<long>(rng() % 20);
            } else {
                at = static_cast<long>(rng() % 500);
            }
            const Outcome o = play(args, env, kind, at);
            ++l.kills[o.killed ? kind : Kill::None];
            if (!o.killed && o.exitCode != 0) {
                l.failure = "run " + std::to_string(run) + " ended with " + std::to_string(o.exitCode) +
                            " without a kill; last line: " + (o.lines.empty() ? "" : o.lines.back());
                return;
            }
            l.clean += o.killed ? 0 : 1;
            // The log is the process's own: one lane looks at a store at a time.
            const std::lock_guard<std::mutex> one(checking_);
            l.failure = check(data, o, seen, l.newBests);
            if (!l.failure.empty()) {
                l.failure = "run " + std::to_string(run) + " (" + data.string() + "): " + l.failure;
            }
        }
    }

    // Everything a kill may not have undone.
    std::string check(const fs::path& data, const Outcome& o, Stored& seen, long& newBests) {
        const std::string file = findStore(data);
        if (file.empty()) {
            // Killed before the store was made: nothing was stored, nothing can be lost.
            return seen.uuid.empty() ? std::string() : "the settings file is gone";
        }
        if (const std::string ok = integrity(file); ok != "ok") {
            return "integrity check: " + ok;
        }
        LogCapture log;
        Log::setEcho(false);
        auto store = SqliteSettingsStore::open(file);
        Log::setEcho(true);
        if (store->inMemory() || log.errorCount() > 0) {
            return "the store did not open cleanly: " + (log.lines().empty() ? "" : log.lines().back());
        }
        for (const auto& e : fs::directory_iterator(fs::path(file).parent_path())) {
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) {
                return "the store moved " + e.path().string() + " aside";
            }
        }
        // A best time the game reported after storing it.
        std::map<int, long> reported;
        for (const auto& line : o.lines) {
            const auto at = line.find("Leaderboard");
            if (at == std::string::npos) {
                continue;
            }
            std::istringstream words(line.substr(line.find("スコア") + std::string("スコア").size()));
            long millis = 0;
            words >> millis;
            for (const auto& [id, mode] : boards_) {
                if (line.find(id, at) != std::string::npos) {
                    reported[mode] = millis;
                    ++newBests;
                }
            }
        }
        for (int mode = 0; mode < 2; ++mode) {
            const std::string key = "recBestScr" + std::to_string(mode);
            if (!store->hasKey(key)) {
                if (seen.best.contains(mode) || reported.contains(mode)) {
                    return key + " is gone";
                }
                continue;
            }
            const float best = store->getFloat(key);
            if (seen.best.contains(mode) && best > seen.best[mode]) {
                return key + " rose from " + std::to_string(seen.best[mode]) + " to " + std::to_string(best);
            }
            if (reported.contains(mode) && best * 1000.0F >= static_cast<float>(reported[mode] + 1)) {
                return key + " is " + std::to_string(best) + " although " + std::to_string(reported[mode]) +
                       " ms was stored and reported";
            }
            seen.best[mode] = best;
        }
        for (int face = 0; face < 200; ++face) {
            const std::string key = "recClctCard" + std::to_string(face);
            const bool has = store->getInt(key) == 1;
            if (seen.collected.contains(face) && !has) {
                return key + " was collected and is not any more";
            }
            if (has) {
                seen.collected.insert(face);
            }
        }
        const std::string uuid = store->getString("setUUIDmock");
        if (!seen.uuid.empty() && uuid != seen.uuid) {
            return "the device identifier changed from " + seen.uuid + " to " + uuid;
        }
        seen.uuid = uuid;
        return {};
    }

    static std::vector<std::string> shimEnvironment() {
        std::string asan = std::getenv("ASAN_OPTIONS") != nullptr ? std::getenv("ASAN_OPTIONS") : "";
        // The preloaded library comes before the sanitizer's runtime in the list of loaded libraries.
        asan += (asan.empty() ? "" : ":") + std::string("verify_asan_link_order=0");
        return {"LD_PRELOAD=" QUIBBET_KILL_SHIM, "ASAN_OPTIONS=" + asan};
    }

    fs::path root_;
    std::map<std::string, int> boards_;
    std::mutex checking_;
};

TEST_F(CrashRecords, KillsLoseNothingThatWasStored) {
    // Whole runs, not killed, tell how many store calls there are to die in: from a fresh folder (the first
    // start writes every default) and over the same folder again.
    const fs::path calibration = root_ / "calibration";
    std::mt19937_64 rng(5);
    std::ofstream(root_ / "calibration.qs") << script(rng);
    Calls calls;
    for (long* n : {&calls.fresh, &calls.again}) {
        const fs::path count = root_ / "store-calls";
        std::vector<std::string> env = shimEnvironment();
        env.push_back("QUIBBET_STORE_WRITES_FILE=" + count.string());
        const Outcome full =
            play({QUIBBET_EXE, "--headless", "--data-dir", calibration.string(), "--seed", "5", "--ads-fill",
                  "never", "--script", (root_ / "calibration.qs").string()},
                 env, Kill::None, 0);
        ASSERT_EQ(full.exitCode, 0) << (full.lines.empty() ? "" : full.lines.back());
        std::ifstream(count) >> *n;
        ASSERT_GT(*n, 0) << "the store-kill library saw no store calls";
    }

    const long runs = runsWanted();
    std::vector<Lane> lanes(2);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        lanes[i].index = static_cast<int>(i);
        lanes[i].runs = runs / static_cast<long>(lanes.size()) + (static_cast<long>(i) < runs % 2 ? 1 : 0);
        threads.emplace_back([this, &lanes, i, calls] { lane(lanes[i], calls); });
    }
    for (auto& t : threads) {
        t.join();
    }
    std::map<Kill, long> kills;
    long newBests = 0;
    for (const Lane& l : lanes) {
        EXPECT_TRUE(l.failure.empty()) << "lane " << l.index << ", " << l.failure;
        for (const auto& [k, n] : l.kills) {
            kills[k] += n;
        }
        newBests += l.newBests;
    }
    std::cout << "crash test: " << runs << " runs; killed inside a store write " << kills[Kill::StoreWrite]
              << ", after a new best " << kills[Kill::AfterNewBest] << ", at a random moment "
              << kills[Kill::AtMoment] << ", ran to the end " << kills[Kill::None] << "; " << calls.fresh
              << " store calls in a first run, " << calls.again << " in a later one; " << newBests
              << " reported best times checked\n";
    EXPECT_GT(kills[Kill::StoreWrite], 0);
    EXPECT_GT(newBests, 0);
}

} // namespace
} // namespace qb::test
