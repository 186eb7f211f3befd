/*
 * Tests the server from outside: each case starts the real binary as a child process, learns its
 * port from the first stdout line and talks to it over HTTP. ServerProcess owns the child and its
 * stderr file; spawn and waitExit do the process work below it, and the command line test uses
 * them directly. The cases cover exit codes, data answers, broken bodies, form checks, logging,
 * web pages, transport faults and shutdown during a stalled request. A test must check port()
 * before using a client, since a failed start only shows as port 0.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
const char* const kDataPath = "/appli/AppProperty/mysql_GetData.php";
const char* const kBundle = "jp.quibbet.app";

// Returns the child's pid, or -1 when fork fails. The caller still owns its copy of stdoutFd and
// has to close it.
pid_t spawn(const std::vector<std::string>& args, int stdoutFd, const std::string& stderrPath) {
    // The child's arguments are made before the fork: the child only duplicates descriptors and execs.
    std::vector<std::string> command{PUBLISHER_SERVER_BINARY};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : command) {
        // These pointers lead into the strings of command, which must stay unchanged until execv
        // has used them.
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(stdoutFd, STDOUT_FILENO);
        const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, STDERR_FILENO);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process, and no case expects 127, so a missing binary shows as a failure.
        _exit(127);
    }
    return pid;
}

// Exit status, or -1 when the process is still running after the limit.
int waitExit(pid_t pid, std::chrono::milliseconds limit) {
    // The steady clock keeps the limit right when the system time is changed.
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline) {
        int status = 0;
        // WNOHANG gives 0 while the child runs. A match also reaps it, so the pid must not be
        // waited for or signalled again.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // A death by signal is kept apart from normal exits: SIGKILL, number 9, gives 137,
            // never 0.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

// The real server binary on a port of its own choosing.
class ServerProcess {
  public:
    // Returns once the first stdout line is complete, the stream ends or the wait runs out. On
    // failure port_ stays 0, which the tests catch with ASSERT_GT.
    explicit ServerProcess(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        // Port 0 lets the system pick a free one, so servers of parallel test runs do not collide.
        auto full = std::vector<std::string>{"--port", "0"};
        full.insert(full.end(), args.begin(), args.end());
        pid_ = spawn(full, fds[1], stderrPath_);
        // While the parent held this write end open, a child that died early would not produce end
        // of file, and the loop below would sit out its whole time limit.
        close(fds[1]);
        std::string line;
        pollfd pfd{fds[0], POLLIN, 0};
        char c = 0;
        // A busy machine may take a while to start it: the bound only ends a hung start.
        while (poll(&pfd, 1, 60000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') {
            line += c;
        }
        close(fds[0]);
        const std::string prefix = "listening on http://127.0.0.1:";
        // Compares at position 0 only, a starts-with test. Any other first line leaves port_ at 0.
        if (line.rfind(prefix, 0) == 0) {
            port_ = std::atoi(line.c_str() + prefix.size());
        }
    }
    ~ServerProcess() {
        // A child that stop() has reaped is left alone, since its pid may belong to another
        // process by now. The check for a positive pid matters too: kill with -1 would signal
        // every process the user may signal.
        if (pid_ > 0 && !stopped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        unlink(stderrPath_.c_str());
    }
    // A second object with the same pid and log path would kill and unlink twice, so neither copy
    // nor move is allowed.
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;
    ServerProcess(ServerProcess&&) = delete;
    ServerProcess& operator=(ServerProcess&&) = delete;

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] httplib::Client client() const {
        httplib::Client cli("127.0.0.1", port_);
        // Long time-outs: a busy machine must not turn a slow answer into a transport fault.
        cli.set_connection_timeout(30);
        cli.set_read_timeout(30);
        return cli;
    }

    // SIGTERM; returns the exit status, -1 if it did not end within the limit (a bound that only ends a hung
    // server: well under the two minutes a stalled request waits).
    int stop(std::chrono::milliseconds limit = std::chrono::milliseconds(60000)) {
        kill(pid_, SIGTERM);
        const int status = waitExit(pid_, limit);
        // After a timeout the status is -1 and stopped_ stays false, so the destructor still kills
        // the child.
        stopped_ = status >= 0;
        return status;
    }

    // Reads what has been written so far; call stop() first to get the complete log.
    [[nodiscard]] std::string log() const {
        std::ifstream in(stderrPath_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
    bool stopped_ = false;
    // Member initialisers run before the constructor body, so the path is ready when spawn needs
    // it. The pid and the clock count keep the names of several servers apart.
    std::string stderrPath_ = "/tmp/publisher_server_test." + std::to_string(getpid()) + "." +
                              std::to_string(Clock::now().time_since_epoch().count()) + ".log";
};

httplib::Result post(httplib::Client& cli, const httplib::Params& form) {
    return cli.Post(kDataPath, form);
}

std::string lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for negative values, which bytes
    // above 127 can be where char is signed.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The client's reading of the property rows: a server-wide row overwrites, the app's row only raises.
bool maintenanceOf(const nlohmann::json& rows) {
    bool maintenance = false;
    for (const auto& row : rows) {
        const bool says = lower(row.at("Maintenance").get<std::string>()) == "true";
        // Row order counts. App True then All False ends as false, because All overwrites; All
        // True then app False stays true, because the app row is skipped once the flag is set.
        if (row.at("Bundle") == "All" || !maintenance) {
            maintenance = says;
        }
    }
    return maintenance;
}

// The ASSERT macros return from this function only, so the calling test goes on after a failure
// here. Passing both empty and link as true would make news.at(0) throw.
void checkNews(ServerProcess& server, httplib::Client& cli, const std::string& body, bool empty, bool link) {
    const auto news = nlohmann::json::parse(body);
    ASSERT_TRUE(news.is_array());
    EXPECT_EQ(news.empty(), empty);
    for (const auto& item : news) {
        EXPECT_FALSE(item.at("DiscriptJP").get<std::string>().empty());
        EXPECT_FALSE(item.at("DiscriptEN").get<std::string>().empty());
        EXPECT_EQ(item.contains("LinkURL"), link);
    }
    if (link) {
        const std::string prefix = "http://127.0.0.1:" + std::to_string(server.port());
        const auto url = news.at(0).at("LinkURL").get<std::string>();
        ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
        // Cutting off the prefix leaves the path with its leading slash. The earlier check shows
        // that the link names this server's own port, which is known only at run time; the request
        // shows that the page behind it is served.
        auto page = cli.Get(url.substr(prefix.size()));
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200);
    }
}

// Uses spawn directly because ServerProcess adds its own --port and waits for the address line,
// which these runs should not print.
TEST(PublisherServerCommandLine, ExitCodes) {
    const struct {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{"--help"}, 0},
        {{"--bogus"}, 2},
        {{"--port", "x", "--scenario", "normal"}, 2},
        {{"--port", "70000", "--scenario", "normal"}, 2},
        {{"--port", "0"}, 2},
        {{"--port", "0", "--scenario", "no-such-scenario"}, 2},
        {{"--port", "0", "--scenario", "normal", "--country", "J1"}, 2},
        {{"--port", "0", "--scenario", "normal", "--server-version", "1..2"}, 2},
    };
    for (const auto& c : cases) {
        const int devNull = open("/dev/null", O_WRONLY);
        const pid_t pid = spawn(c.args, devNull, "/dev/null");
        close(devNull);
        // A server that wrongly accepted its arguments would keep running and give -1 here, which
        // matches no case.
        EXPECT_EQ(waitExit(pid, std::chrono::milliseconds(5000)), c.exitCode) << c.args.front();
    }
}

TEST(PublisherServer, DataScenariosAnswerTheProtocol) {
    // None and Empty differ in the answer: None is the body null, Empty is an array without items.
    enum class News { None, Empty, Text, Link };
    const struct {
        std::vector<std::string> args;
        std::string country;
        std::string version;
        bool maintenance;
        News news;
    } cases[] = {
        {{"--scenario", "normal"}, "JP", "1.0.0", false, News::None},
        {{"--scenario", "update"}, "JP", "1.0.10", false, News::None},
        {{"--scenario", "maintenance"}, "JP", "1.0.0", true, News::None},
        {{"--scenario", "maintenance-rev"}, "JP", "1.0.0", false, News::None},
        {{"--scenario", "maintenance-server"}, "JP", "1.0.0", true, News::None},
        {{"--scenario", "news"}, "JP", "1.0.0", false, News::Text},
        {{"--scenario", "news-link"}, "JP", "1.0.0", false, News::Link},
        {{"--scenario", "news-empty"}, "JP", "1.0.0", false, News::Empty},
        {{"--scenario", "normal", "--country", "USA", "--server-version", "1.2.3"},
         "USA",
         "1.2.3",
         false,
         News::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.country);
        // A new server for each row, as the scenario is fixed at start.
        ServerProcess server(c.args);
        ASSERT_GT(server.port(), 0);
        auto cli = server.client();

        auto country = cli.Get("/appli/ipcheck_v2.php");
        ASSERT_TRUE(country);
        EXPECT_EQ(country->body, c.country);

        auto common = post(cli, {{"Mode", "CommonInfo"}});
        ASSERT_TRUE(common);
        const auto info = nlohmann::json::parse(common->body);
        ASSERT_TRUE(info.is_array());
        EXPECT_FALSE(info.empty());
        for (const auto& entry : info) {
            EXPECT_TRUE(entry.at("Kind").is_string() && entry.at("Data").is_string());
        }

        auto property = post(cli, {{"Mode", "Property"}, {"Bundle", kBundle}});
        ASSERT_TRUE(property);
        const auto rows = nlohmann::json::parse(property->body);
        ASSERT_EQ(rows.size(), 2u);
        // Either order of the two rows is accepted; the one that is not All has to be the app's.
        const auto& app = rows[0].at("Bundle") == "All" ? rows[1] : rows[0];
        EXPECT_EQ(app.at("Bundle"), kBundle);
        EXPECT_EQ(app.at("AndroidVer"), c.version);
        // Only presence and string type are checked; at() throws if a key is missing.
        for (const char* key : {"AndroidID", "ReviewVer", "AndroidKesta", "AndroidKestaVideo"}) {
            EXPECT_TRUE(app.at(key).is_string()) << key;
        }
        // Judges the rows as the client would, so a scenario may reach the same result through
        // either row.
        EXPECT_EQ(maintenanceOf(rows), c.maintenance);

        auto notice = post(cli, {{"Mode", "Nortification"}, {"OS", "Android"}, {"Bundle", kBundle}});
        ASSERT_TRUE(notice);
        if (c.news == News::None) {
            EXPECT_EQ(notice->body, "null");
        } else {
            checkNews(server, cli, notice->body, c.news == News::Empty, c.news == News::Link);
        }
        // Checks for a clean exit in every scenario; the destructor then has only the log file to
        // remove.
        EXPECT_EQ(server.stop(), 0);
    }
}

TEST(PublisherServer, BrokenBodyScenarios) {
    const httplib::Params forms[] = {
        {{"Mode", "CommonInfo"}},
        {{"Mode", "Property"}, {"Bundle", kBundle}},
        {{"Mode", "Nortification"}, {"OS", "Android"}, {"Bundle", kBundle}},
    };
    for (const std::string scenario : {"error-body", "malformed"}) {
        ServerProcess server({"--scenario", scenario});
        ASSERT_GT(server.port(), 0);
        auto cli = server.client();
        for (const auto& form : forms) {
            auto res = post(cli, form);
            ASSERT_TRUE(res);
            // The status is still 200, so a client can notice the fault only by looking at the
            // body.
            EXPECT_EQ(res->status, 200);
            // Compares two truth values: error-body must contain the word and malformed must not.
            EXPECT_EQ(res->body.find("Error") != std::string::npos, scenario == "error-body") << res->body;
            // accept reports bad JSON as false without throwing, and both scenarios must fail it
            // for each form.
            EXPECT_FALSE(nlohmann::json::accept(res->body)) << res->body;
        }
    }
}

// Bad forms get an error text as the body, while an unknown bundle gets a normal answer without
// app data. The news scenario is used so that null for the unknown bundle differs from what the
// known one receives.
TEST(PublisherServer, ValidatesFormsAndLogsOnlyTheMode) {
    const struct {
        httplib::Params form;
        std::string body;
    } cases[] = {
        {{}, "Error: Mode is missing"},
        {{{"Mode", "Bogus"}}, "Error: unknown Mode"},
        {{{"Mode", "Property"}}, "Error: Bundle is missing"},
        {{{"Mode", "Nortification"}, {"Bundle", kBundle}}, "Error: OS is missing"},
        {{{"Mode", "Nortification"}, {"OS", "Android"}}, "Error: Bundle is missing"},
        {{{"Mode", "Property"}, {"Bundle", "jp.secret.bundle"}},
         R"([{"Bundle":"All","Maintenance":"False"}])"},
        {{{"Mode", "Nortification"}, {"OS", "Android"}, {"Bundle", "jp.secret.bundle"}}, "null"},
    };
    ServerProcess server({"--scenario", "news"});
    ASSERT_GT(server.port(), 0);
    auto cli = server.client();
    for (const auto& c : cases) {
        auto res = post(cli, c.form);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->body, c.body);
    }
    // Stopping first ensures that the whole log is on disk before it is read.
    ASSERT_EQ(server.stop(), 0);
    const auto log = server.log();
    // Shows that even a rejected Mode is logged, and with status 200.
    EXPECT_NE(log.find("POST /appli/AppProperty/mysql_GetData.php 200 Mode=Bogus"), std::string::npos) << log;
    // The bundle was posted in two cases and the OS value in several, so finding either would mean
    // form values other than Mode reach the log.
    EXPECT_EQ(log.find("jp.secret.bundle"), std::string::npos) << log;
    EXPECT_EQ(log.find("Android"), std::string::npos) << log;
}

TEST(PublisherServer, WebPages) {
    const struct {
        std::string path;
        std::string title;
    } cases[] = {
        {"/appli/quibbet/help.php?Lang=Ja", "ヘルプ"},
        {"/appli/quibbet/help.php?Lang=En", "HELP"},
        {"/appli/quibbet/about.php?Lang=Ja", "このアプリについて"},
        {"/appli/quibbet/about.php?Lang=En", "ABOUT"},
        {"/appli/privacy/jp/", "プライバシーポリシー"},
        {"/appli/privacy/kidsjp/", "プライバシーポリシー"},
        {"/appli/privacy/en/", "PRIVACY POLICY"},
        {"/appli/privacy/kidsen/", "PRIVACY POLICY"},
        {"/appli/quibbet/missing.php?Lang=En", ""},
    };
    ServerProcess server({"--scenario", "normal"});
    ASSERT_GT(server.port(), 0);
    auto cli = server.client();
    for (const auto& c : cases) {
        auto res = cli.Get(c.path);
        ASSERT_TRUE(res) << c.path;
        // An empty title marks a page that must not exist.
        if (c.title.empty()) {
            EXPECT_EQ(res->status, 404);
            continue;
        }
        EXPECT_EQ(res->status, 200) << c.path;
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
        // Position 0 means that not even a blank line or byte order mark may come before the
        // doctype.
        EXPECT_EQ(res->body.rfind("<!DOCTYPE html>", 0), 0u) << c.path;
        EXPECT_NE(res->body.find("<title>" + c.title + "</title>"), std::string::npos) << c.path;
        // Any http in the body fails, even in plain text, so pages have to use relative links.
        EXPECT_EQ(res->body.find("http"), std::string::npos) << c.path << " loads something external";
    }
}

TEST(PublisherServer, TransportFaults) {
    const struct {
        std::string scenario;
        // The transport result, not the HTTP status: status500 counts as Success because a full
        // answer arrived. A status of 0 means that no response is expected.
        httplib::Error error;
        int status;
    } cases[] = {
        {"refuse", httplib::Error::Connection, 0},
        {"status500", httplib::Error::Success, 500},
        {"short-body", httplib::Error::Read, 0},
        {"stall", httplib::Error::Read, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scenario);
        ServerProcess server({"--scenario", c.scenario});
        // Holds for refuse as well: the server announces a port there although connections to it
        // fail.
        ASSERT_GT(server.port(), 0);
        auto cli = server.client();
        if (c.scenario == "stall") {
            // Replaces the 30 seconds set by client(), which would only make the test slower.
            cli.set_read_timeout(1); // the stall answers after two minutes
        }
        auto get = cli.Get("/appli/ipcheck_v2.php");
        auto form = post(cli, {{"Mode", "CommonInfo"}});
        // Pointers, because a Result can be moved but not copied.
        for (const auto* res : {&get, &form}) {
            EXPECT_EQ(res->error(), c.error);
            if (c.status != 0) {
                ASSERT_TRUE(*res);
                EXPECT_EQ((*res)->status, c.status);
            }
        }
        EXPECT_EQ(server.stop(), 0);
    }
}

TEST(PublisherServer, StallEndsPromptlyOnSigterm) {
    ServerProcess server({"--scenario", "stall"});
    ASSERT_GT(server.port(), 0);
    // The port is copied into the thread. Its own client waits up to 60 seconds, and the result is
    // ignored, as the connection is expected to break.
    std::thread waiting([port = server.port()] {
        httplib::Client cli("127.0.0.1", port);
        cli.set_read_timeout(60);
        cli.Get("/appli/ipcheck_v2.php");
    });
    // Gives the request time to reach the handler; a signal sent before that would end an idle
    // server and prove nothing about a stall.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Ending at all shows it: the stalled request alone would hold the server for two minutes, longer than
    // stop() waits.
    EXPECT_EQ(server.stop(), 0);
    // Destroying a thread that is still joinable would terminate the test program.
    waiting.join();
}

} // namespace
