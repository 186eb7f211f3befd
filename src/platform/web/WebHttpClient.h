// HTTP through the browser's fetch, handed to its operations only inside poll(), with its rule for addresses.
#pragma once

#include "platform/core/HttpClient.h"

#include <memory>
#include <string>
#include <vector>

struct emscripten_fetch_t;

namespace qb {

// HTTP through the browser's fetch (emscripten_fetch). The browser completes transfers between frames;
// the results are handed to their operations only inside poll(), like the desktop client.
//
// Policy: https; plain http only to a loopback host (127.0.0.1, [::1], localhost). A refused request fails
// at the next poll() without any network traffic. A 2xx status is success; any other status, a time-out,
// a network failure or a body over 1 MiB fails with an error text. What the browser itself refuses (for
// instance a cross-origin answer without CORS headers) arrives as a network failure.
class WebHttpClient final : public HttpClient {
  public:
    static constexpr std::size_t maxBodyBytes = 1048576;

    WebHttpClient();
    ~WebHttpClient() override;
    WebHttpClient(const WebHttpClient&) = delete;
    WebHttpClient& operator=(const WebHttpClient&) = delete;
    WebHttpClient(WebHttpClient&&) = delete;
    WebHttpClient& operator=(WebHttpClient&&) = delete;

    std::shared_ptr<HttpOperation> get(const std::string& url, int timeoutSeconds) override;
    std::shared_ptr<HttpOperation> post(const std::string& url, const HttpFields& fields,
                                        int timeoutSeconds) override;
    void poll() override;
    [[nodiscard]] bool busy() const override;

    // Empty when the policy lets the address through, else the reason.
    static std::string refusal(const std::string& url);

  private:
    struct Transfer;

    std::shared_ptr<HttpOperation> start(const std::string& url, const std::string* form, int timeoutSeconds);
    static void finished(emscripten_fetch_t* fetch);

    std::vector<std::unique_ptr<Transfer>> running_;
    std::vector<std::shared_ptr<HttpOperation>> refused_;
};

} // namespace qb
