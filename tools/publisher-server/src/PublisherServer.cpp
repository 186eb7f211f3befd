/*
 * Answers a client's country check, form queries and web pages over HTTP on the loopback address,
 * or plays one of four transport faults picked from the scenario name. bind() has to come first:
 * it takes the port, loads the answers for the port it got and registers the routes. run() then
 * blocks its thread until another thread calls stop(). Handlers run on the HTTP library's worker
 * threads, and the route handlers send their bodies through reply(), where the short-body fault is
 * applied. The stop flag is shared under a mutex, so setting it also wakes stalled requests.
 */
#include "PublisherServer.h"

#include <arpa/inet.h>
#include <fstream>
#include <iostream>
#include <netinet/in.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kHost = "127.0.0.1";
constexpr auto kStallLimit = std::chrono::seconds(120);

// Makes a client-supplied value fit for one log line: at most 32 characters, with everything but
// letters, digits, '_' and '-' turned into '?'. "a b" followed by a newline becomes "a?b?", so a
// value cannot start a line of its own.
std::string logSafe(const std::string& text) {
    std::string out;
    for (char c : text.substr(0, 32)) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
        out += plain ? c : '?';
    }
    return out;
}

} // namespace

// The fault is fixed here for the object's whole life. A name that is no fault gives None, and
// whether such a scenario exists shows only when bind() loads it.
PublisherServer::PublisherServer(Config config) : config_(std::move(config)) {
    fault_ = faultOf(config_.scenario).value_or(Fault::None);
}

// Only the refuse fault opens this socket by hand. It is kept in a member from the moment it is
// created, so it is also closed here when bind() throws.
PublisherServer::~PublisherServer() {
    if (refusingSocket_ >= 0) {
        ::close(refusingSocket_);
    }
}

// An empty result means the name is to be looked up as scenario data instead.
std::optional<PublisherServer::Fault> PublisherServer::faultOf(const std::string& scenario) {
    if (scenario == "refuse") {
        return Fault::Refuse;
    }
    if (scenario == "status500") {
        return Fault::Status500;
    }
    if (scenario == "stall") {
        return Fault::Stall;
    }
    if (scenario == "short-body") {
        return Fault::ShortBody;
    }
    return std::nullopt;
}

int PublisherServer::bind(int port) {
    int bound = -1;
    if (fault_ == Fault::Refuse) {
        // Bound but never listening: the port stays ours and every connection attempt is refused.
        refusingSocket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, kHost, &addr.sin_addr);
        socklen_t len = sizeof(addr);
        if (refusingSocket_ < 0 || ::bind(refusingSocket_, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            ::getsockname(refusingSocket_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            throw std::runtime_error("cannot bind " + std::string(kHost) + ":" + std::to_string(port));
        }
        // With port 0 the system chose the port, and getsockname() has written it into addr.
        bound = ntohs(addr.sin_port);
    } else {
        // httplib's default also sets SO_REUSEPORT, which would let a second server share a busy port.
        server_.set_socket_options([](socket_t sock) {
            int yes = 1;
            ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        });
        // The two library calls report differently, one with a port or a negative number, the
        // other with a bool; both are brought to "port or -1" here.
        bound = port == 0 ? server_.bind_to_any_port(kHost) : (server_.bind_to_port(kHost, port) ? port : -1);
        if (bound < 0) {
            throw std::runtime_error("cannot bind " + std::string(kHost) + ":" + std::to_string(port));
        }
    }
    // Transport faults carry the normal answers, so only the transport differs from a healthy server.
    const auto dataScenario = fault_ == Fault::None ? config_.scenario : std::string("normal");
    std::string error;
    // Loading waits until the socket is bound because it takes the real port, which is not known
    // earlier when port 0 was asked for.
    data_ = qb::PublisherScenario::load(config_.dataDir, dataScenario, bound, config_.serverVersion, error);
    if (!data_) {
        throw std::runtime_error(error);
    }
    setUpRoutes();
    return bound;
}

// In refuse mode there is no listener to block on, so the thread sleeps on the condition variable
// until stop() sets the flag.
void PublisherServer::run() {
    if (fault_ == Fault::Refuse) {
        std::unique_lock lock(mutex_);
        stopped_.wait(lock, [this] { return stopping_; });
    } else {
        bool already = false;
        {
            std::lock_guard lock(mutex_);
            already = stopping_;
        }
        // A stop() that came first must keep the listener from starting. If it comes just after
        // this check, stop() waits for the listener to run and then ends it.
        if (!already) {
            server_.listen_after_bind();
        }
    }
    // Ends the waiting loop in stop() when listening was skipped or is already over.
    finished_ = true;
}

void PublisherServer::stop() {
    {
        // The flag changes under the mutex so that a waiter cannot test it, miss the notification
        // and then sleep on.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    if (fault_ == Fault::Refuse) {
        return;
    }
    // The listener may not have started yet; stopping a server that is not running does nothing.
    // run() checks stopping_ before it listens, so this wait ends soon either way.
    while (!server_.is_running() && !finished_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    server_.stop();
}

// Returns true if stop() was called within the limit, at once if it was called before, and false
// on timeout.
bool PublisherServer::waitForStop(std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    return stopped_.wait_for(lock, limit, [this] { return stopping_; });
}

// Sends a complete body, except under the short-body fault. There a 100-byte body is announced as
// 100 bytes, and the connection ends after 50.
void PublisherServer::reply(httplib::Response& res, const std::string& body, const std::string& type) const {
    if (fault_ != Fault::ShortBody) {
        res.set_content(body, type);
        return;
    }
    // Announce the whole body, send half of it, then drop the connection.
    const auto sent = body.size() / 2;
    // The provider runs after the handler has returned, so it holds its own copy of the body.
    res.set_content_provider(body.size(), type, [body, sent](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset < sent) {
            sink.write(body.data() + offset, sent - offset);
        }
        // False tells the library to give up on the response, which leaves the announced length
        // unmet.
        return false;
    });
}

// The file is read anew for each request, so an edited page shows without a restart. The 404 text
// goes through reply() too and is cut short like any other body.
void PublisherServer::servePage(httplib::Response& res, const std::string& file) const {
    std::ifstream in(config_.webDir + "/" + file, std::ios::binary);
    if (!in) {
        res.status = 404;
        reply(res, "Not Found", "text/plain; charset=utf-8");
        return;
    }
    std::ostringstream page;
    page << in.rdbuf();
    reply(res, page.str(), "text/html; charset=utf-8");
}

void PublisherServer::setUpRoutes() {
    server_.set_keep_alive_timeout(1);
    server_.set_read_timeout(10);

    server_.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        std::ostringstream line;
        line << req.method << ' ' << req.path << ' ' << res.status;
        if (req.has_param("Mode")) {
            line << " Mode=" << logSafe(req.get_param_value("Mode"));
        }
        // Requests are logged from several worker threads; the lock keeps their lines from mixing.
        std::lock_guard lock(logMutex_);
        std::cerr << line.str() << std::endl;
    });

    // A pre-routing handler that returns Handled answers every request itself, so the routes
    // registered below are not reached under these two faults.
    if (fault_ == Fault::Status500) {
        server_.set_pre_routing_handler([](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("Internal Server Error", "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        });
    } else if (fault_ == Fault::Stall) {
        server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response& res) {
            // Holds the request for up to kStallLimit, but lets go as soon as stop() is called, so
            // stalled requests do not hold up the shutdown.
            waitForStop(kStallLimit);
            res.status = 503;
            res.set_content("Service Unavailable", "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        });
    }

    server_.Get(qb::PublisherScenario::countryPath, [this](const httplib::Request&, httplib::Response& res) {
        reply(res, config_.country, "text/plain; charset=utf-8");
    });

    server_.Post(qb::PublisherScenario::dataPath,
                 [this](const httplib::Request& req, httplib::Response& res) {
                     const auto type = req.get_header_value("Content-Type");
                     // Only the start is compared, so a charset after the media type is accepted.
                     // The refusal is an ordinary 200 answer with an error text.
                     if (type.rfind("application/x-www-form-urlencoded", 0) != 0) {
                         reply(res, "Error: expected a URL-encoded form", "text/plain; charset=utf-8");
                         return;
                     }
                     const auto body = data_->answer(req.params);
                     // The type is judged by the first character alone: a broken text starting
                     // with '[' still goes out as JSON, while "null" goes out as plain text.
                     const bool json = !body.empty() && (body.front() == '[' || body.front() == '{');
                     reply(res, body, json ? "application/json; charset=utf-8" : "text/plain; charset=utf-8");
                 });

    server_.Get(R"(/appli/privacy/(jp|en|kidsjp|kidsen)/)",
                [this](const httplib::Request& req, httplib::Response& res) {
                    servePage(res, "appli/privacy/" + req.matches[1].str() + "/index.html");
                });

    server_.Get("/news/", [this](const httplib::Request&, httplib::Response& res) {
        servePage(res, "news/index.html");
    });

    // The app's folder: help.php and any other page.php, one file per language.
    server_.Get(R"(/appli/([A-Za-z0-9_-]+)/([A-Za-z0-9_-]+)\.php)",
                [this](const httplib::Request& req, httplib::Response& res) {
                    const auto lang = req.get_param_value("Lang");
                    // A missing or different Lang gives the English page: help.php?Lang=Ja reads
                    // help.ja.html, plain help.php reads help.en.html. The route's patterns admit
                    // neither dots nor slashes in the names that form the path.
                    const bool japanese = lang == "Ja" || lang == "ja" || lang == "JA";
                    servePage(res, "appli/" + req.matches[1].str() + "/" + req.matches[2].str() +
                                       (japanese ? ".ja.html" : ".en.html"));
                });
}
