/*
 * Runs CurlHttpClient against small HTTP servers on loopback addresses and checks the outcome left
 * in each HttpOperation. LoopbackServer picks its answer by request path; its acceptor thread
 * starts one worker per connection, and all of them share a stop flag and a request counter.
 * runCases starts a table of requests together and drives them from the test thread by calling
 * poll, before which no operation may be done. The remaining tests drive a client by hand to check
 * held loading, refused URLs and cancellation.
 */
#include "platform/core/Log.h"
#include "platform/curl/CurlHttpClient.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using qb::CurlHttpClient;
using qb::HttpOperation;

// The client's own cap, so the server can answer on both sides of it: "/exact" sends limit bytes
// and must succeed, "/big" sends one more and must fail.
constexpr std::size_t limit = CurlHttpClient::maxBodyBytes;

// Binds the socket to a loopback address on a free port; returns the port, 0 on failure.
int bindLoopback(int fd, const char* address = "127.0.0.1") {
    // Zeroed, so sin_port is 0, which makes bind pick a free port.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    ::inet_pton(AF_INET, address, &addr.sin_addr);
    auto* raw = reinterpret_cast<sockaddr*>(&addr); // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
    socklen_t len = sizeof addr;
    // The chosen port is known only after bind; getsockname then writes it into addr. A failed
    // bind skips the second call.
    if (::bind(fd, raw, len) != 0 || ::getsockname(fd, raw, &len) != 0) {
        return 0;
    }
    return ntohs(addr.sin_port);
}

// A port on which nothing listens (bound, then released).
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port has to be read while the descriptor is open. A failed bind passes on as 0, which
    // the caller checks for.
    const int port = bindLoopback(fd);
    ::close(fd);
    return port;
}

// Canned HTTP/1.1 answers on a loopback address, one thread per connection so a stalled request blocks no
// other.
class LoopbackServer {
  public:
    explicit LoopbackServer(const char* address = "127.0.0.1", std::string elsewhere = "")
        : listener_(::socket(AF_INET, SOCK_STREAM, 0)), port_(bindLoopback(listener_, address)),
          elsewhere_(std::move(elsewhere)) {
        // ADD_FAILURE records the failure and carries on; the ASSERT macros return, which a
        // constructor does not allow.
        if (port_ == 0 || ::listen(listener_, 32) != 0) {
            ADD_FAILURE() << "loopback server could not listen";
        }
        // Started last, when the socket listens and every member the loop uses has been
        // constructed.
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    // The order matters: the flag ends the accept loop and any "/stall" worker, the acceptor is
    // joined before the loop over workers_ because it is the thread that appends to it, and the
    // listener is closed once nothing polls it.
    ~LoopbackServer() {
        stop_ = true;
        acceptor_.join();
        for (auto& worker : workers_) {
            worker.join();
        }
        ::close(listener_);
    }
    // The threads hold this, so the object must stay at its address.
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    LoopbackServer(LoopbackServer&&) = delete;
    LoopbackServer& operator=(LoopbackServer&&) = delete;

    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] int requests() const { return requests_; }

  private:
    void acceptLoop() {
        while (!stop_) {
            pollfd ready{listener_, POLLIN, 0};
            // Waiting 20 ms at a time lets the loop notice stop_ even if no client ever connects;
            // a blocking accept would leave the destructor stuck in join.
            if (::poll(&ready, 1, 20) > 0) {
                const int fd = ::accept(listener_, nullptr, nullptr);
                if (fd >= 0) {
                    // fd is captured by value because the local ends with this pass. The worker
                    // closes it after serve, so an early return there also ends the connection.
                    workers_.emplace_back([this, fd] {
                        serve(fd);
                        ::close(fd);
                    });
                }
            }
        }
    }

    // One send may take only part of the data, so the loop goes on from the count sent so far.
    // MSG_NOSIGNAL turns a write to a closed connection into an error, where SIGPIPE would end the
    // test process.
    static bool sendAll(int fd, const std::string& data) {
        std::size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return false;
            }
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Each extra header must bring its own line end, as in "Location: /ok\r\n", because the blank
    // line that closes the head follows directly.
    static std::string reply(const std::string& statusLine, const std::string& body,
                             const std::string& extraHeaders = "") {
        return "HTTP/1.1 " + statusLine + "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
    }

    // Pass the name in lower case: it is searched for in a lowered copy of the head. That copy has
    // the same length, so the position also fits the original, from which the value is cut with
    // its case kept. A missing header gives an empty string.
    static std::string header(const std::string& head, const std::string& name) {
        std::string lowered = head;
        std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const auto at = lowered.find("\r\n" + name + ":");
        if (at == std::string::npos) {
            return {};
        }
        // The 3 skips the line end and the colon. For the last header no line end follows, and the
        // huge length that results makes substr run to the end of the head.
        const auto from = head.find_first_not_of(' ', at + name.size() + 3);
        return head.substr(from, head.find("\r\n", from) - from);
    }

    void serve(int fd) {
        std::string data;
        std::array<char, 4096> buf{};
        // The head may arrive in several pieces. A connection that ends before the blank line gets
        // no answer and is not counted.
        while (data.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
            if (n <= 0) {
                return;
            }
            data.append(buf.data(), static_cast<std::size_t>(n));
        }
        const auto headEnd = data.find("\r\n\r\n");
        const std::string head = data.substr(0, headEnd);
        // The last read may already have brought part of the body; the loop below fetches only
        // what is still lacking.
        std::string body = data.substr(headEnd + 4);
        const std::string length = header(head, "content-length");
        const std::size_t want = length.empty() ? 0 : std::stoul(length);
        while (body.size() < want) {
            const ssize_t n = ::recv(fd, buf.data(), buf.size(), 0);
            if (n <= 0) {
                return;
            }
            body.append(buf.data(), static_cast<std::size_t>(n));
        }
        // In "GET /ok HTTP/1.1" the path starts at 4 and the next space is at 7, which gives
        // "/ok".
        const auto pathStart = head.find(' ') + 1;
        const std::string path = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
        // Counted before answering, so a client that has its answer finds the request in the
        // count.
        ++requests_;

        if (path == "/ok") {
            sendAll(fd, reply("200 OK", "hello"));
        } else if (path == "/redirect") {
            sendAll(fd, reply("302 Found", "", "Location: /ok\r\n"));
        } else if (path == "/elsewhere") {
            sendAll(fd, reply("302 Found", "", "Location: " + elsewhere_ + "\r\n"));
        } else if (path == "/to-ftp") {
            sendAll(fd, reply("302 Found", "", "Location: ftp://127.0.0.1/x\r\n"));
        } else if (path == "/loop") {
            sendAll(fd, reply("302 Found", "", "Location: /loop\r\n"));
        } else if (path == "/303" || path == "/307") {
            // "/303" becomes the status line "303 Redirect". Both paths lead to "/method", which
            // answers with the method the client used for the second request.
            sendAll(fd, reply(path.substr(1) + " Redirect", "", "Location: /method\r\n"));
        } else if (path == "/method") {
            sendAll(fd, reply("200 OK", head.substr(0, head.find(' '))));
        } else if (path == "/agent") {
            sendAll(fd, reply("200 OK", header(head, "user-agent")));
        } else if (path == "/echo") {
            sendAll(fd, reply("200 OK", header(head, "content-type") + "\n" + body));
        } else if (path == "/fail") {
            sendAll(fd, reply("500 Internal Server Error", "oops"));
        } else if (path == "/exact") {
            sendAll(fd, reply("200 OK", std::string(limit, 'x')));
        } else if (path == "/big") {
            sendAll(fd, reply("200 OK", std::string(limit + 1, 'x')));
        } else if (path == "/bigstream") {
            // No length announced: only the running count can stop it.
            if (sendAll(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n")) {
                const std::string chunk(65536, 'x');
                // The condition does the sending: at most 64 chunks, 4 MiB in all, ending early
                // once the client has closed the connection.
                for (int i = 0; i < 64 && sendAll(fd, chunk); ++i) {
                }
            }
        } else if (path == "/short") {
            // Announces 100 bytes but sends 10, so the connection closes in the middle of the
            // body.
            sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nonly ten..");
        } else if (path == "/stall") {
            // Never answers. It discards what arrives and leaves when the client closes the
            // connection or the server is being destroyed.
            while (!stop_) {
                pollfd ready{fd, POLLIN, 0};
                if (::poll(&ready, 1, 20) > 0 && ::recv(fd, buf.data(), buf.size(), 0) <= 0) {
                    return;
                }
            }
        } else {
            sendAll(fd, reply("404 Not Found", ""));
        }
    }

    // Must stay declared before port_, whose initialiser binds this socket: members are
    // initialised in declaration order.
    int listener_;
    int port_;
    std::string elsewhere_; // where "/elsewhere" sends its client
    // Atomic because workers raise it while the test thread reads it.
    std::atomic<int> requests_{0};
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    // Needs no lock: the acceptor alone appends, and the destructor reads it after joining that
    // thread.
    std::vector<std::thread> workers_;
};

// One request and the outcome it must reach. The tables fill it by position, so a new or moved
// field shifts the meaning of every row.
struct Case {
    const char* name;
    std::string url;
    bool post = false;
    int timeout = 30; // seconds; long, so a busy machine never turns an answer into a time-out
    bool ok = false;
    // Stays 0 when no HTTP answer arrived, as after a time-out or a refused connection.
    long status = 0;
    std::string body;
    std::string errorPart; // empty: error must be empty
};

// Starts every case at once, then polls until all are done, checking that none completes before a poll.
void runCases(const std::vector<Case>& cases) {
    CurlHttpClient client;
    // The second value holds a space, "&", "=" and a two-byte UTF-8 letter, all of which must be
    // percent-encoded; the "form post" row expects a%20b%26c%3D%C3%A9.
    const qb::HttpFields fields{{"Mode", "Property"}, {"Bundle", "a b&c=\xC3\xA9"}};
    std::vector<std::shared_ptr<HttpOperation>> ops;
    for (const auto& c : cases) {
        ops.push_back(c.post ? client.post(c.url, fields, c.timeout) : client.get(c.url, c.timeout));
        EXPECT_FALSE(ops.back()->done) << c.name;
    }
    EXPECT_TRUE(client.busy());

    // Only ends a run that would never finish.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const auto allDone = [&] {
        return std::all_of(ops.begin(), ops.end(), [](const auto& op) { return op->done; });
    };
    while (!allDone() && std::chrono::steady_clock::now() < deadline) {
        // The requests advance through these calls; the short sleep keeps the loop from spinning.
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(client.busy());

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const HttpOperation& op = *ops[i];
        SCOPED_TRACE(c.name);
        // Leaves runCases at the first operation the deadline cut off, since its other fields mean
        // nothing yet.
        ASSERT_TRUE(op.done);
        EXPECT_EQ(op.ok, c.ok) << op.error;
        EXPECT_EQ(op.status, c.status);
        // Bodies are not compared for failures below 400, such as a transfer cut short after
        // status 200. EXPECT_TRUE keeps a mismatch from printing a body of limit bytes.
        if (c.ok || c.status >= 400) {
            EXPECT_TRUE(op.body == c.body) << "body of " << op.body.size() << " bytes";
        }
        if (c.errorPart.empty()) {
            EXPECT_EQ(op.error, "");
        } else {
            EXPECT_NE(op.error.find(c.errorPart), std::string::npos) << op.error;
        }
    }
}

// The cases run side by side, so the one-second stall delays no other row. The two oversized
// answers must give the same error whether the length was announced or only counted.
TEST(CurlHttpClientTest, LoopbackServerAnswersBecomeOutcomes) {
    LoopbackServer server;
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    const std::string tooLarge = "response body too large";
    runCases({
        {"ok", base + "/ok", false, 30, true, 200, "hello", ""},
        {"localhost", "http://localhost:" + std::to_string(server.port()) + "/ok", false, 30, true, 200,
         "hello", ""},
        {"redirect", base + "/redirect", false, 30, true, 200, "hello", ""},
        {"user agent", base + "/agent", false, 30, true, 200, "Quibbet/" QUIBBET_VERSION, ""},
        {"form post", base + "/echo", true, 30, true, 200,
         "application/x-www-form-urlencoded\nMode=Property&Bundle=a%20b%26c%3D%C3%A9", ""},
        {"body at limit", base + "/exact", false, 30, true, 200, std::string(limit, 'x'), ""},
        {"error status", base + "/fail", false, 30, false, 500, "oops", "HTTP 500"},
        {"missing page", base + "/nothing", true, 30, false, 404, "", "HTTP 404"},
        {"stall", base + "/stall", false, 1, false, 0, "", "timed out"},
        {"short body", base + "/short", false, 30, false, 200, "", "transfer closed"},
        {"announced too large", base + "/big", false, 30, false, 200, "", tooLarge},
        {"streamed too large", base + "/bigstream", false, 30, false, 200, "", tooLarge},
    });
}

// Each hop meets the rule of the first: a loopback server cannot send its client on to another host over
// plain http (the whole of 127/8 is this machine, but only the names in the rule count as loopback).
TEST(CurlHttpClientTest, EveryRedirectTargetMeetsTheSameRule) {
    // Started first because its port goes into the redirect target of the second server.
    LoopbackServer other("127.0.0.2");
    ASSERT_NE(other.port(), 0);
    LoopbackServer server("127.0.0.1", "http://127.0.0.2:" + std::to_string(other.port()) + "/ok");
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    qb::LogCapture log;
    // A refused redirect keeps status 302, that of the answer that asked for it. After a POST, 303
    // goes on as GET while 307 repeats the POST.
    runCases({
        {"to another host", base + "/elsewhere", false, 30, false, 302, "",
         "redirect refused: plain HTTP refused for non-loopback host 127.0.0.2"},
        {"to another scheme", base + "/to-ftp", false, 30, false, 302, "",
         "redirect refused: unsupported URL scheme ftp"},
        {"without end", base + "/loop", false, 30, false, 302, "", "too many redirects"},
        {"303 after a post", base + "/303", true, 30, true, 200, "GET", ""},
        {"307 after a post", base + "/307", true, 30, true, 200, "POST", ""},
    });
    // Shows that the refusal came before any request reached the other host.
    EXPECT_EQ(other.requests(), 0);
    EXPECT_TRUE(
        log.contains("HTTP request refused: redirect refused: plain HTTP refused for non-loopback host"));
}

// Held back, a request waits unsent, without libcurl in the process, and goes out at the first poll after
// the hold ends. (Run alone, as ctest runs each test; in one process with the others libcurl may be loaded.)
TEST(CurlHttpClientTest, AHeldRequestWaitsWithoutLibcurlThenGoesOut) {
    const auto loaded = [] {
        // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does
        // not load it. A handle found this way counts as a reference, which dlclose gives back.
        void* handle = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD);
        if (handle != nullptr) {
            dlclose(handle);
        }
        return handle != nullptr;
    };
    if (loaded()) {
        GTEST_SKIP() << "libcurl was loaded by an earlier test of this process";
    }
    LoopbackServer server;
    qb::CurlHttpClient client;
    // Set before the request is made, so no poll can meet that request without the hold.
    client.holdLoading();
    const auto op = client.get("http://127.0.0.1:" + std::to_string(server.port()) + "/ok", 30);
    for (int i = 0; i < 3; ++i) {
        client.poll();
    }
    EXPECT_FALSE(op->done);
    EXPECT_TRUE(client.busy());
    EXPECT_FALSE(loaded());
    EXPECT_EQ(server.requests(), 0);
    client.letLoad();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!op->done && std::chrono::steady_clock::now() < deadline) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(loaded());
    EXPECT_TRUE(op->ok) << op->error;
    EXPECT_EQ(op->body, "hello");
}

// "onnect" matches the word with either a capital or a small first letter. For the https and IPv6
// rows, a connection error also shows that the URL rule let them through.
TEST(CurlHttpClientTest, UnreachableServersFail) {
    const int closed = closedPort();
    ASSERT_NE(closed, 0);
    const std::string port = std::to_string(closed);
    runCases({
        {"refused", "http://127.0.0.1:" + port + "/", false, 30, false, 0, "", "onnect"},
        {"refused post", "http://127.0.0.1:" + port + "/", true, 30, false, 0, "", "onnect"},
        {"https nothing listening", "https://127.0.0.1:" + port + "/", false, 30, false, 0, "", "onnect"},
        {"ipv6 loopback allowed", "http://[::1]:" + port + "/", false, 30, false, 0, "", "onnect"},
    });
}

TEST(CurlHttpClientTest, RefusedUrlsFailAtNextPollWithoutNetwork) {
    struct Refusal {
        std::string url;
        std::string error;
    };
    // The third host only begins like a loopback address, so the rule has to look at the whole
    // name. The word in each query is a marker that the log must not contain.
    const std::vector<Refusal> refusals{
        {"http://example.com/?token=secret", "plain HTTP refused for non-loopback host example.com"},
        {"HTTP://Example.COM/x?token=secret", "plain HTTP refused for non-loopback host example.com"},
        {"http://127.0.0.1.example.com/?token=secret",
         "plain HTTP refused for non-loopback host 127.0.0.1.example.com"},
        {"ftp://127.0.0.1/?token=secret", "unsupported URL scheme ftp"},
        {"not a url", "invalid URL"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.url);
        // A fresh capture for each URL, so an earlier refusal cannot satisfy the checks.
        qb::LogCapture log;
        CurlHttpClient client;
        const auto op = client.get(r.url, 5);
        // Even a refusal known from the URL alone is reported by poll, not by get.
        EXPECT_FALSE(op->done);
        EXPECT_TRUE(client.busy());
        // One poll settles it: a request that had reached the network could not be done this soon.
        client.poll();
        ASSERT_TRUE(op->done);
        EXPECT_FALSE(op->ok);
        EXPECT_EQ(op->status, 0);
        EXPECT_NE(op->error.find(r.error), std::string::npos) << op->error;
        EXPECT_TRUE(log.contains(r.error));
        EXPECT_EQ(log.count("secret"), 0);
        EXPECT_FALSE(client.busy());
    }
}

TEST(CurlHttpClientTest, DestroyingTheClientCancelsOutstandingRequests) {
    LoopbackServer server;
    // Held outside the block so both operations can be examined after the client is gone.
    std::shared_ptr<HttpOperation> running;
    std::shared_ptr<HttpOperation> refused;
    {
        CurlHttpClient client;
        running =
            client.post("http://127.0.0.1:" + std::to_string(server.port()) + "/stall", {{"a", "b"}}, 30);
        for (int i = 0; i < 5; ++i) {
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_FALSE(running->done);
        EXPECT_TRUE(client.busy());
        // No poll follows, so this request ends as "cancelled" and not with the error for plain
        // HTTP.
        refused = client.get("http://example.com/", 30);
    }
    for (const auto& op : {running, refused}) {
        EXPECT_TRUE(op->done);
        EXPECT_FALSE(op->ok);
        EXPECT_EQ(op->error, "cancelled");
    }
}

} // namespace
