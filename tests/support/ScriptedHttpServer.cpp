// A loopback HTTP server whose answers tests script byte for byte.
#include "ScriptedHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace qb::test {

namespace {

// Decodes one name or value: "a+b%21" becomes "a b!". A '%' with fewer than two characters after
// it is kept as it stands.
std::string percentDecoded(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splits at '&' and '=' before decoding, so an escaped separator stays part of its value:
// "Name=A%26B&Flag" gives Name "A&B" and Flag "". A repeated name keeps its last value.
std::map<std::string, std::string> formOf(const std::string& body) {
    std::map<std::string, std::string> form;
    std::size_t start = 0;
    while (start <= body.size()) {
        const std::size_t amp = body.find('&', start);
        const std::string pair =
            body.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        const std::size_t eq = pair.find('=');
        if (!pair.empty()) {
            form[percentDecoded(pair.substr(0, eq))] =
                eq == std::string::npos ? std::string() : percentDecoded(pair.substr(eq + 1));
        }
        if (amp == std::string::npos) {
            break;
        }
        start = amp + 1;
    }
    return form;
}

} // namespace

// `headers` is placed directly before the blank line, so each extra header must bring its own
// "\r\n" at the end.
std::string ScriptedHttpServer::response(int status, const std::string& body, const std::string& headers) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Scripted\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
           headers + "\r\n" + body;
}

// Port 0 lets the system choose a free port, which getsockname then reads back. If a step fails,
// port() stays 0 and no thread is started.
ScriptedHttpServer::ScriptedHttpServer(Handler handler)
    : handler_(std::move(handler)), listen_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listen_, 16) != 0 || ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        return;
    }
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

ScriptedHttpServer::~ScriptedHttpServer() {
    stop();
}

// The order matters: once the acceptor is joined, no connection can be added, so the list taken
// below is complete. The listening socket is closed last, when no thread polls it. A second call
// finds nothing left to do. The handler must not call this, because its own thread is among those
// joined.
void ScriptedHttpServer::stop() {
    stopping_ = true;
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    std::vector<std::thread> connections;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        connections.swap(connections_);
    }
    for (auto& t : connections) {
        t.join();
    }
    if (listen_ >= 0) {
        ::close(listen_);
        listen_ = -1;
    }
}

// Sleeps in slices of 10 ms so that a long stall notices stop() soon. With 0 seconds it returns at
// once and just tells whether the server still runs.
bool ScriptedHttpServer::pause(double seconds) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!stopping_ && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return !stopping_;
}

void ScriptedHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listen_, POLLIN, 0};
        // The 50 ms limit brings the loop back to check `stopping_` even when no client connects.
        if (::poll(&p, 1, 50) <= 0) {
            continue;
        }
        const int fd = ::accept(listen_, nullptr, nullptr);
        if (fd < 0) {
            continue;
        }
        const std::lock_guard<std::mutex> lock(mutex_);
        // A finished thread stays in the list until stop() joins it.
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

// Runs on the connection's own thread, and so does the handler: handlers of several connections
// can run at the same time, and whatever they share with the test needs its own locking.
void ScriptedHttpServer::serve(int fd) {
    // The request: headers, then as many body bytes as Content-Length says.
    std::string in;
    std::size_t headerEnd = std::string::npos;
    std::size_t want = 0;
    for (;;) {
        if (headerEnd == std::string::npos) {
            // Searches all the bytes so far, so a blank line split across two reads is still
            // found.
            headerEnd = in.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                std::string lower = in.substr(0, headerEnd);
                for (char& c : lower) {
                    // Header names are case-insensitive; just this copy is lowered, and the
                    // request itself keeps its case.
                    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                }
                const std::size_t cl = lower.find("content-length:");
                // 15 is the length of "content-length:", and strtoul skips the space after it.
                // Without the header, no body is awaited.
                want = cl == std::string::npos ? 0 : std::strtoul(lower.c_str() + cl + 15, nullptr, 10);
            }
        }
        if (headerEnd != std::string::npos && in.size() >= headerEnd + 4 + want) {
            break;
        }
        pollfd p{fd, POLLIN, 0};
        if (stopping_) {
            ::close(fd);
            return;
        }
        if (::poll(&p, 1, 50) <= 0) {
            continue;
        }
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) {
            ::close(fd);
            return;
        }
        in.append(buf, static_cast<std::size_t>(n));
    }
    Request request;
    const std::size_t sp1 = in.find(' ');
    const std::size_t sp2 = in.find(' ', sp1 + 1);
    request.method = in.substr(0, sp1);
    // For "POST /app HTTP/1.1" the spaces are at 4 and 9, which gives the path "/app".
    request.path = in.substr(sp1 + 1, sp2 - sp1 - 1);
    if (request.method == "POST") {
        request.form = formOf(in.substr(headerEnd + 4, want));
    }
    const Reply reply = handler_(request);
    if (pause(reply.stallSeconds)) {
        if (reply.bytesPerSecond > 0.0) {
            for (const char c : reply.bytes) {
                // MSG_NOSIGNAL turns a client that has hung up into a failed send; without it,
                // SIGPIPE could end the test process.
                if (::send(fd, &c, 1, MSG_NOSIGNAL) != 1 || !pause(1.0 / reply.bytesPerSecond)) {
                    break;
                }
            }
        } else {
            std::size_t sent = 0;
            while (sent < reply.bytes.size()) {
                // send() may take just part of the bytes, so the loop goes on from where it
                // stopped.
                const ssize_t n =
                    ::send(fd, reply.bytes.data() + sent, reply.bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) {
                    break;
                }
                sent += static_cast<std::size_t>(n);
            }
        }
    }
    if (reply.reset) {
        // Lingering for zero seconds makes close() drop unsent data and send a reset.
        linger hard{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    }
    ::close(fd);
}

} // namespace qb::test
