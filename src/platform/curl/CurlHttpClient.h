// The desktop HTTP client on libcurl's multi interface, with its rule for which addresses it may fetch.
#pragma once

#include "platform/core/HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

namespace qb {

// Desktop HTTP client on libcurl's multi interface. Transfers advance only inside poll(); libcurl may
// resolve names on a helper thread of its own, but no thread of ours is involved.
//
// Policy: https with certificate checks as libcurl ships them; plain http only to a loopback host
// (127.0.0.1, [::1], localhost). Redirects (at most 3) are followed by this client, each target judged by the
// same rule before it is fetched; once a request is on https it never goes on over plain http. A request
// the policy refuses fails at the next poll() without any network traffic; a refused redirect fails it
// without fetching the target.
// A 2xx status is success; any other status, a time-out, a refused connection, a broken transfer or a
// body over 1 MiB fails with an error text.
//
// Destroying the client cancels what is still outstanding: those operations end done, not ok, with the
// error "cancelled".
class CurlHttpClient final : public HttpClient {
  public:
    static constexpr std::size_t maxBodyBytes = 1048576;

    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;
    CurlHttpClient(CurlHttpClient&&) = delete;
    CurlHttpClient& operator=(CurlHttpClient&&) = delete;

    std::shared_ptr<HttpOperation> get(const std::string& url, int timeoutSeconds) override;
    std::shared_ptr<HttpOperation> post(const std::string& url, const HttpFields& fields,
                                        int timeoutSeconds) override;
    void poll() override;
    // Until letLoad(), requests wait unsent and libcurl is not loaded: the host holds them back until its
    // first frame is shown, as loading libcurl and its libraries takes longer than that frame.
    void holdLoading() { holdLoading_ = true; }
    void letLoad() { holdLoading_ = false; }
    [[nodiscard]] bool busy() const override;

  private:
    struct Transfer;
    // A request made before libcurl was loaded.
    struct Waiting {
        std::shared_ptr<HttpOperation> op;
        std::string url;
        std::string form;
        bool post = false;
        int timeoutSeconds = 0;
    };

    // libcurl loaded and the multi handle made, on the first request; false when it cannot be.
    bool ready();
    std::shared_ptr<HttpOperation> start(const std::string& url, const std::string* form, int timeoutSeconds);
    void launch(const std::shared_ptr<HttpOperation>& op, const std::string& url, const std::string* form,
                int timeoutSeconds);
    void fail(const std::shared_ptr<HttpOperation>& op, std::string error);
    void refuse(const std::shared_ptr<HttpOperation>& op, const std::string& error);
    void complete(CURL* easy, CURLcode result);
    // Points the finished transfer at its redirect's target and starts it again, if the rule allows.
    bool follow(Transfer& transfer, const std::string& location, long status, std::string& error);

    CURLM* multi_ = nullptr;
    bool unavailable_ = false; // libcurl could not be loaded: not tried again
    bool holdLoading_ = false;
    std::vector<Waiting> waiting_;
    std::vector<std::unique_ptr<Transfer>> running_;
    // Refused before reaching the network; reported by the next poll() like any other failure.
    std::vector<std::shared_ptr<HttpOperation>> refused_;
};

} // namespace qb
