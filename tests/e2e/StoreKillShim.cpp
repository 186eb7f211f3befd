// Preloaded into the game by the crash test: kills the process with SIGKILL inside its n-th write to the
// settings store's files (the database, its write-ahead log or journal), so the kill lands in the middle of
// a store write rather than somewhere near one.
//   QUIBBET_KILL_AT_STORE_WRITE=N   the n-th write, pwrite or sync of those files, from 1
//   QUIBBET_KILL_AFTER=1            kill once that call has returned, instead of before it
//   QUIBBET_STORE_WRITES_FILE=PATH  on a normal exit, write the number of such calls there
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long killAt() {
    static const long at = [] {
        const char* v = std::getenv("QUIBBET_KILL_AT_STORE_WRITE");
        return v != nullptr ? std::atol(v) : 0L;
    }();
    return at;
}

bool killAfter() {
    static const bool after = [] {
        const char* v = std::getenv("QUIBBET_KILL_AFTER");
        return v != nullptr && std::strcmp(v, "1") == 0;
    }();
    return after;
}

bool isStoreFile(int fd) {
    char proc[64];
    std::snprintf(proc, sizeof proc, "/proc/self/fd/%d", fd);
    char target[4096];
    const ssize_t n = readlink(proc, target, sizeof target - 1);
    if (n <= 0) {
        return false;
    }
    target[n] = '\0';
    for (const char* end : {"/settings.db", "/settings.db-wal", "/settings.db-journal"}) {
        const std::size_t len = std::strlen(end);
        if (static_cast<std::size_t>(n) >= len &&
            std::strcmp(target + n - static_cast<ssize_t>(len), end) == 0) {
            return true;
        }
    }
    return false;
}

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the count the whole process shares
std::atomic<long> calls{0};

// Counts a call on a store file; true when this is the one to die in.
bool due(int fd) {
    return isStoreFile(fd) && calls.fetch_add(1) + 1 == killAt();
}

template <class F> F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

// Parameters named as glibc declares them.
ssize_t write(int __fd, const void* __buf, size_t __n) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    const bool die = due(__fd);
    if (die && !killAfter()) {
        std::raise(SIGKILL);
    }
    const ssize_t r = real(__fd, __buf, __n);
    if (die) {
        std::raise(SIGKILL);
    }
    return r;
}

ssize_t pwrite64(int __fd, const void* __buf, size_t __n, __off64_t __offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, __off64_t)>("pwrite64");
    const bool die = due(__fd);
    if (die && !killAfter()) {
        std::raise(SIGKILL);
    }
    const ssize_t r = real(__fd, __buf, __n, __offset);
    if (die) {
        std::raise(SIGKILL);
    }
    return r;
}

ssize_t pwrite(int __fd, const void* __buf, size_t __n, __off_t __offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, __off_t)>("pwrite");
    const bool die = due(__fd);
    if (die && !killAfter()) {
        std::raise(SIGKILL);
    }
    const ssize_t r = real(__fd, __buf, __n, __offset);
    if (die) {
        std::raise(SIGKILL);
    }
    return r;
}

int fsync(int __fd) {
    static const auto real = next<int (*)(int)>("fsync");
    const bool die = due(__fd);
    if (die && !killAfter()) {
        std::raise(SIGKILL);
    }
    const int r = real(__fd);
    if (die) {
        std::raise(SIGKILL);
    }
    return r;
}

int fdatasync(int __fildes) {
    static const auto real = next<int (*)(int)>("fdatasync");
    const bool die = due(__fildes);
    if (die && !killAfter()) {
        std::raise(SIGKILL);
    }
    const int r = real(__fildes);
    if (die) {
        std::raise(SIGKILL);
    }
    return r;
}

} // extern "C"

namespace {

// A run that was not killed tells how many store calls it made, so a test can spread its kills over them.
__attribute__((destructor)) void reportCalls() {
    const char* path = std::getenv("QUIBBET_STORE_WRITES_FILE");
    if (path == nullptr) {
        return;
    }
    if (std::FILE* f = std::fopen(path, "w")) {
        std::fprintf(f, "%ld\n", calls.load());
        std::fclose(f);
    }
}

} // namespace
