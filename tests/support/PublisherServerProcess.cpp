/*
 * Runs the publisher server as a child process and learns its port from what the child prints.
 * start() forks and execs the binary with its standard output on a pipe, then reads until a whole
 * line has come; the number in that line is what port() and url() report. stop() ends and reaps
 * the child, and start() calls it first, so one object owns at most one child.
 */
#include "PublisherServerProcess.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

namespace qb::test {

std::string PublisherServerProcess::binary() {
#ifdef QUIBBET_PUBLISHER_SERVER
    return QUIBBET_PUBLISHER_SERVER;
#else
    std::array<char, PATH_MAX> buf{};
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) {
        return {};
    }
    std::string self(buf.data(), static_cast<std::size_t>(n));
    // Keeps the slash: "/build/unit" becomes "/build/publisher-server".
    return self.substr(0, self.rfind('/') + 1) + "publisher-server";
#endif
}

bool PublisherServerProcess::start(const std::string& scenario, int port) {
    stop();
    const std::string exe = binary();
    if (exe.empty() || ::access(exe.c_str(), X_OK) != 0) {
        return false;
    }
    std::array<int, 2> out{};
    if (::pipe(out.data()) != 0) {
        return false;
    }
    // The child's arguments are made before the fork: the child only duplicates descriptors and execs.
    std::vector<std::string> args{exe, "--port", std::to_string(port), "--scenario", scenario};
    // These pointers lead into the strings of `args`, which must stay unchanged until the exec;
    // execv finds the end of the list by the null pointer.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        const int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            ::dup2(devnull, STDERR_FILENO);
        }
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    if (pid_ < 0) {
        ::close(out[0]);
        return false;
    }
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    // A busy machine may take a while to start it: the bound only ends a hung start.
    while (line.find('\n') == std::string::npos && ::poll(&p, 1, 60000) > 0) {
        std::array<char, 256> chunk{};
        const ssize_t got = ::read(out[0], chunk.data(), chunk.size());
        // The parent has closed its own write end, so a child that dies before printing gives end
        // of file here instead of a long wait.
        if (got <= 0) {
            break;
        }
        line.append(chunk.data(), static_cast<std::size_t>(got));
    }
    ::close(out[0]);
    const std::string marker = "listening on http://127.0.0.1:";
    const auto at = line.find(marker);
    if (at == std::string::npos) {
        stop();
        return false;
    }
    port_ = std::atoi(line.c_str() + at + marker.size());
    return port_ > 0;
}

void PublisherServerProcess::stop() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    // Makes a second stop() do nothing, so the destructor may follow an explicit call.
    pid_ = -1;
}

} // namespace qb::test
