// Preloaded into the game by the crash test: kills the process with SIGKILL inside its n-th write to the
// settings store's files (the database, its write-ahead log or journal), so the kill lands in the middle of
// a store write rather than somewhere near one.
//   QUIBBET_KILL_AT_STORE_WRITE=N   the n-th write, pwrite or sync of those files, from 1
//   QUIBBET_KILL_AFTER=1            kill once that call has returned, instead of before it
//   QUIBBET_STORE_WRITES_FILE=PATH  on a normal exit, write the number of such calls there
#include <dlfcn.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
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
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0) {
        return false;
    }
    path[n] = '\0';
    for (const char* end : {"/settings.db", "/settings.db-wal", "/settings.db-journal"}) {
        const std::size_t len = std::strlen(end);
        if (static_cast<std::size_t>(n) >= len &&
            std::strcmp(path + n - static_cast<ssize_t>(len), end) == 0) {
            return true;
        }
    }
    return false;
}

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

ssize_t write(int fd, const void* buf, size_t count) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    const bool die = due(fd);
    if (die && !killAfter()) {
        raise(SIGKILL);
    }
    const ssize_t r = real(fd, buf, count);
    if (die) {
        raise(SIGKILL);
    }
    return r;
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    const bool die = due(fd);
    if (die && !killAfter()) {
        raise(SIGKILL);
    }
    const ssize_t r = real(fd, buf, count, offset);
    if (die) {
        raise(SIGKILL);
    }
    return r;
}

ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    const bool die = due(fd);
    if (die && !killAfter()) {
        raise(SIGKILL);
    }
    const ssize_t r = real(fd, buf, count, offset);
    if (die) {
        raise(SIGKILL);
    }
    return r;
}

int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    const bool die = due(fd);
    if (die && !killAfter()) {
        raise(SIGKILL);
    }
    const int r = real(fd);
    if (die) {
        raise(SIGKILL);
    }
    return r;
}

int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    const bool die = due(fd);
    if (die && !killAfter()) {
        raise(SIGKILL);
    }
    const int r = real(fd);
    if (die) {
        raise(SIGKILL);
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
