#pragma once

#include "publisher/PublisherScenario.h"

#include <atomic>
#include <condition_variable>
#include <httplib.h>
#include <mutex>
#include <optional>
#include <string>

// The local publisher server: the information server's queries, the web pages, and the transport faults
// that a client must survive.
class PublisherServer {
  public:
    enum class Fault { None, Refuse, Status500, Stall, ShortBody };

    struct Config {
        std::string scenario;
        std::string dataDir;
        std::string webDir;
        std::string country;
        std::string serverVersion;
    };

    explicit PublisherServer(Config config);
    ~PublisherServer();
    PublisherServer(const PublisherServer&) = delete;
    PublisherServer& operator=(const PublisherServer&) = delete;
    PublisherServer(PublisherServer&&) = delete;
    PublisherServer& operator=(PublisherServer&&) = delete;

    static std::optional<Fault> faultOf(const std::string& scenario);

    // Binds 127.0.0.1:port (0 = any) and loads the scenario; returns the bound port. Throws on failure.
    int bind(int port);
    // Serves until stop().
    void run();
    // Safe to call from another thread, also before run() has started.
    void stop();

  private:
    void setUpRoutes();
    void reply(httplib::Response& res, const std::string& body, const std::string& type) const;
    void servePage(httplib::Response& res, const std::string& file) const;
    bool waitForStop(std::chrono::seconds limit);

    Config config_;
    Fault fault_ = Fault::None;
    std::optional<qb::PublisherScenario> data_;
    httplib::Server server_;
    int refusingSocket_ = -1;

    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::atomic<bool> finished_{false};
    std::mutex logMutex_;
};
