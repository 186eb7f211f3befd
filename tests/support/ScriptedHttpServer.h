#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qb::test {

// A loopback HTTP server, in this process, whose every answer is scripted down to the bytes on the wire:
// any status, bodies of any size or none, bytes that are not HTTP at all, a stall before answering, a
// trickle of one byte at a time, a reset connection. Each connection carries one request.
class ScriptedHttpServer {
  public:
    struct Request {
        std::string method;
        std::string path;
        std::map<std::string, std::string> form; // a POST's URL-encoded fields
    };
    struct Reply {
        std::string bytes;           // sent as they are; see response()
        double stallSeconds = 0.0;   // waited before anything is sent
        double bytesPerSecond = 0.0; // above 0: sent one byte at a time at this rate
        bool reset = false;          // the connection ends with a reset instead of a close
    };
    using Handler = std::function<Reply(const Request&)>;

    // A whole HTTP/1.1 response with Content-Length and "Connection: close".
    static std::string response(int status, const std::string& body, const std::string& headers = "");

    // Listens on a free loopback port at once. Stopping (or destroying) ends stalls and trickles.
    explicit ScriptedHttpServer(Handler handler);
    ~ScriptedHttpServer();
    ScriptedHttpServer(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;
    ScriptedHttpServer(ScriptedHttpServer&&) = delete;
    ScriptedHttpServer& operator=(ScriptedHttpServer&&) = delete;

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void stop();

  private:
    void acceptLoop();
    void serve(int fd);
    // Sleeps up to `seconds`, less when the server stops; false once it has stopped.
    [[nodiscard]] bool pause(double seconds) const;

    Handler handler_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};

} // namespace qb::test
