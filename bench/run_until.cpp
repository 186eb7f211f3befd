// Starts a program and measures it from outside, the same way for the game and its floors: the time from
// just before the program is started to the first line of its output that holds a given text, the peak
// memory at that moment, and the peak memory of the whole run. Its output (stdout and stderr) goes to a file.
// Usage: run_until [--line TEXT] [--stop] [--timeout SECONDS] [--log FILE] -- PROGRAM [ARG...]
//   --stop     kills the program once the line is seen (its CPU time and memory are then those up to the
//   line)
// Prints one line: ms=<to the line, -1 if never seen> hwm_kib=<peak at the line, -1 when the program had
// already ended> maxrss_kib=<peak of the run; with --stop, to the line>
// status=<exit status, or 128 + signal> wall_ms=<to its end> user_ms= sys_ms=<CPU time of the run>. Exits 0
// when the line was seen (or, without --line, the program exited 0), 1 otherwise, 2 on bad usage.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long peakKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

int usage() {
    std::fputs(
        "usage: run_until [--line TEXT] [--stop] [--timeout SECONDS] [--log FILE] -- PROGRAM [ARG...]\n",
        stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string wanted;
    bool stop = false;
    double timeoutMs = 120e3;
    std::string logPath = "/dev/null";
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (a == "--stop") {
            stop = true;
        } else if (a == "--line" && i + 1 < argc) {
            wanted = argv[++i];
        } else if (a == "--timeout" && i + 1 < argc) {
            timeoutMs = std::strtod(argv[++i], nullptr) * 1e3;
        } else if (a == "--log" && i + 1 < argc) {
            logPath = argv[++i];
        } else {
            return usage();
        }
    }
    if (i >= argc) {
        return usage();
    }
    FILE* log = std::fopen(logPath.c_str(), "w");
    int out[2];
    if (log == nullptr || pipe2(out, O_CLOEXEC) != 0) {
        std::perror("run_until");
        return 1;
    }
    const double started = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(out[1], STDERR_FILENO);
        execvp(argv[i], argv + i);
        std::perror(argv[i]);
        _exit(127);
    }
    close(out[1]);
    double lineMs = -1;
    long hwm = -1;
    bool stopped = false;
    std::string pending;
    char buf[4096];
    for (;;) {
        pollfd p{out[0], POLLIN, 0};
        const double left = timeoutMs - (nowMs() - started);
        if (left <= 0) {
            std::fprintf(stderr, "run_until: %s still running after the time-out\n", argv[i]);
            kill(pid, SIGKILL);
            break;
        }
        if (poll(&p, 1, static_cast<int>(left) + 1) <= 0) {
            continue;
        }
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) {
            break; // the program (and whatever it started) closed its output
        }
        const double at = nowMs();
        std::fwrite(buf, 1, static_cast<std::size_t>(n), log);
        if (lineMs >= 0 || wanted.empty()) {
            continue;
        }
        pending.append(buf, static_cast<std::size_t>(n));
        const std::size_t end = pending.rfind('\n');
        if (end == std::string::npos) {
            continue;
        }
        if (pending.substr(0, end).find(wanted) != std::string::npos) {
            lineMs = at - started;
            hwm = peakKib(pid);
            if (stop) {
                kill(pid, SIGKILL);
                stopped = true;
            }
        }
        pending.erase(0, end + 1);
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        std::perror("run_until");
        return 1;
    }
    const double wallMs = nowMs() - started;
    std::fclose(log);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const auto cpuMs = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    // glibc keeps each of rusage's counts in a union with a word of the kernel's layout.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access)
    const long maxRss = usage.ru_maxrss;
    std::printf("ms=%.1f hwm_kib=%ld maxrss_kib=%ld status=%d wall_ms=%.1f user_ms=%.1f sys_ms=%.1f\n",
                lineMs, hwm, maxRss, code, wallMs, cpuMs(usage.ru_utime), cpuMs(usage.ru_stime));
    if (!wanted.empty()) {
        return lineMs >= 0 ? 0 : 1;
    }
    return code == 0 && !stopped ? 0 : 1;
}
