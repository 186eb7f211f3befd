#pragma once

#include <string>
#include <sys/types.h>

namespace qb::test {

// The local publisher server as a child process on a loopback port, stopped by its PID.
class PublisherServerProcess {
  public:
    // The server binary: QUIBBET_PUBLISHER_SERVER when the build defines it, else next to this test.
    static std::string binary();

    PublisherServerProcess() = default;
    ~PublisherServerProcess() { stop(); }
    PublisherServerProcess(const PublisherServerProcess&) = delete;
    PublisherServerProcess& operator=(const PublisherServerProcess&) = delete;
    PublisherServerProcess(PublisherServerProcess&&) = delete;
    PublisherServerProcess& operator=(PublisherServerProcess&&) = delete;

    // Starts it (port 0: a free one) and waits for its "listening on" line. Returns false on failure.
    bool start(const std::string& scenario, int port = 0);
    void stop();
    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
};

} // namespace qb::test
