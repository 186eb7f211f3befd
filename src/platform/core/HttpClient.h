// The polled HTTP client interface, the request in flight it fills in, and the encodings every client shares.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qb {

// One HTTP request in flight. The client fills it in and sets `done` from poll(), on the main thread.
struct HttpOperation {
    bool done = false;
    bool ok = false;   // transfer completed with a 2xx status
    long status = 0;   // HTTP status, 0 when none arrived
    std::string error; // the reason when !ok
    std::string body;
};

using HttpFields = std::vector<std::pair<std::string, std::string>>;

// Polled HTTP client: requests run while the frame loop calls poll() once a frame; nothing runs on
// another thread of ours and completions never arrive from inside get()/post().
class HttpClient {
  public:
    HttpClient() = default;
    virtual ~HttpClient() = default;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    HttpClient(HttpClient&&) = delete;
    HttpClient& operator=(HttpClient&&) = delete;

    virtual std::shared_ptr<HttpOperation> get(const std::string& url, int timeoutSeconds) = 0;
    // URL-encoded form POST (UTF-8), fields sent in the given order.
    virtual std::shared_ptr<HttpOperation> post(const std::string& url, const HttpFields& fields,
                                                int timeoutSeconds) = 0;
    virtual void poll() = 0;
    [[nodiscard]] virtual bool busy() const = 0;

    // application/x-www-form-urlencoded encoding of the fields.
    static std::string formEncode(const HttpFields& fields);
    // RFC 3986: unreserved characters kept, every other byte of the UTF-8 text percent-escaped.
    static std::string percentEncode(const std::string& text);
};

} // namespace qb
