// How requests go to libcurl, are judged before each fetch and redirect, advance in poll() and complete.
#include "platform/curl/CurlHttpClient.h"

#include "platform/core/Log.h"
#include "platform/curl/CurlLibrary.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace qb {

namespace {

constexpr long maxRedirects = 3;
constexpr long maxConnectSeconds = 15;
constexpr const char* userAgent = "Quibbet/" QUIBBET_VERSION;

// libcurl, once a request has loaded it; every caller below runs only after that.
const CurlLibrary& curl() {
    return *CurlLibrary::get();
}

struct UrlDeleter {
    void operator()(CURLU* url) const { curl().curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

std::string urlPart(CURLU* url, CURLUPart which) {
    char* part = nullptr;
    if (curl().curl_url_get(url, which, &part, 0) != CURLUE_OK || part == nullptr) {
        return {};
    }
    std::string text(part);
    curl().curl_free(part);
    return text;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "[::1]" || host == "::1" || host == "localhost";
}

// The rule for every address fetched, the first and each redirect's: https to any host, plain http only to
// a loopback one, and nothing but https once a request was secure. Empty when allowed, else the reason,
// which names the host only: the query may carry identifiers that do not belong in a log.
std::string refusal(CURLU* url, bool secureOnly) {
    const std::string scheme = lower(urlPart(url, CURLUPART_SCHEME));
    const std::string host = lower(urlPart(url, CURLUPART_HOST));
    if (scheme != "https" && scheme != "http") {
        return "unsupported URL scheme " + scheme;
    }
    if (secureOnly && scheme != "https") {
        return "a secure request may not go on over " + scheme + " (host " + host + ")";
    }
    if (scheme == "http" && !isLoopback(host)) {
        return "plain HTTP refused for non-loopback host " + host;
    }
    return {};
}

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

struct CurlHttpClient::Transfer {
    std::shared_ptr<HttpOperation> op;
    CURL* easy = nullptr;
    // libcurl reads the URL and the form from these while the transfer runs, so they live here.
    UrlHandle url;
    std::string form;
    std::array<char, CURL_ERROR_SIZE> errorText{};
    bool tooLarge = false;
    bool post = false;
    bool secure = false;
    int redirects = 0;

    Transfer() = default;
    ~Transfer() {
        if (easy != nullptr) {
            curl().curl_easy_cleanup(easy);
        }
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    Transfer(Transfer&&) = delete;
    Transfer& operator=(Transfer&&) = delete;

    static std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t bytes = size * count;
        if (self->op->body.size() + bytes > maxBodyBytes) {
            // Returning short aborts the transfer; the body never grows past the limit.
            self->tooLarge = true;
            return 0;
        }
        self->op->body.append(data, bytes);
        return bytes;
    }
};

CurlHttpClient::CurlHttpClient() = default;

bool CurlHttpClient::ready() {
    if (multi_ == nullptr && !unavailable_) {
        // libcurl is loaded for the first request, not with the client: a game answered inside needs none.
        if (CurlLibrary::get() != nullptr) {
            multi_ = curl().curl_multi_init();
        }
        unavailable_ = multi_ == nullptr;
        if (unavailable_) {
            Log::error("HTTP client: libcurl unavailable, every request will fail");
        }
    }
    return multi_ != nullptr;
}

CurlHttpClient::~CurlHttpClient() {
    for (Waiting& w : waiting_) {
        w.op->error = "cancelled";
        w.op->done = true;
    }
    for (auto& transfer : running_) {
        curl().curl_multi_remove_handle(multi_, transfer->easy);
        transfer->op->body.clear();
        transfer->op->error = "cancelled";
        transfer->op->done = true;
    }
    running_.clear();
    for (auto& op : refused_) {
        op->error = "cancelled";
        op->done = true;
    }
    if (multi_ != nullptr) {
        curl().curl_multi_cleanup(multi_);
    }
}

std::shared_ptr<HttpOperation> CurlHttpClient::get(const std::string& url, int timeoutSeconds) {
    return start(url, nullptr, timeoutSeconds);
}

std::shared_ptr<HttpOperation> CurlHttpClient::post(const std::string& url, const HttpFields& fields,
                                                    int timeoutSeconds) {
    const std::string form = formEncode(fields);
    return start(url, &form, timeoutSeconds);
}

void CurlHttpClient::fail(const std::shared_ptr<HttpOperation>& op, std::string error) {
    op->error = std::move(error);
    refused_.push_back(op);
}

void CurlHttpClient::refuse(const std::shared_ptr<HttpOperation>& op, const std::string& error) {
    Log::error("HTTP request refused: " + Log::excerpt(error));
    fail(op, error);
}

std::shared_ptr<HttpOperation> CurlHttpClient::start(const std::string& url, const std::string* form,
                                                     int timeoutSeconds) {
    auto op = std::make_shared<HttpOperation>();
    if (multi_ == nullptr && !unavailable_ && holdLoading_) {
        // libcurl is not to be loaded yet: the request waits for the first poll() after letLoad().
        waiting_.push_back(
            Waiting{op, url, form != nullptr ? *form : std::string(), form != nullptr, timeoutSeconds});
        return op;
    }
    launch(op, url, form, timeoutSeconds);
    return op;
}

void CurlHttpClient::launch(const std::shared_ptr<HttpOperation>& op, const std::string& url,
                            const std::string* form, int timeoutSeconds) {
    if (!ready()) {
        fail(op, "HTTP client unavailable");
        return;
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->op = op;
    transfer->url.reset(curl().curl_url());
    if (!transfer->url) {
        fail(op, "out of memory");
        return;
    }
    // The same parsed URL drives the transfer, so the policy below judges exactly what libcurl will fetch.
    const CURLUcode parsed = curl().curl_url_set(transfer->url.get(), CURLUPART_URL, url.c_str(), 0);
    if (parsed != CURLUE_OK) {
        refuse(op, std::string("invalid URL: ") + curl().curl_url_strerror(parsed));
        return;
    }
    if (const std::string why = refusal(transfer->url.get(), false); !why.empty()) {
        refuse(op, why);
        return;
    }
    transfer->secure = lower(urlPart(transfer->url.get(), CURLUPART_SCHEME)) == "https";
    transfer->post = form != nullptr;

    transfer->easy = curl().curl_easy_init();
    if (transfer->easy == nullptr) {
        fail(op, "out of memory");
        return;
    }
    CURL* easy = transfer->easy;
    // libcurl reads 0 as "no limit"; every request here must end, so a second is the least.
    const long timeout = std::max(1L, static_cast<long>(timeoutSeconds));
    CURLcode rc = CURLE_OK;
    const auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK) {
            rc = curl().curl_easy_setopt(easy, option, value);
        }
    };
    set(CURLOPT_CURLU, transfer->url.get());
    set(CURLOPT_ERRORBUFFER, transfer->errorText.data());
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_TIMEOUT, timeout);
    set(CURLOPT_CONNECTTIMEOUT, std::min(timeout, maxConnectSeconds));
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, not by libcurl, so that each target passes the same rule first.
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_USERAGENT, userAgent);
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes));
    set(CURLOPT_WRITEFUNCTION, &Transfer::onData);
    set(CURLOPT_WRITEDATA, static_cast<void*>(transfer.get()));
    if (form != nullptr) {
        // libcurl's default content type for POSTFIELDS is application/x-www-form-urlencoded.
        transfer->form = *form;
        set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->form.size()));
        set(CURLOPT_POSTFIELDS, transfer->form.c_str());
    }
    if (rc != CURLE_OK) {
        fail(op, curl().curl_easy_strerror(rc));
        return;
    }
    const CURLMcode added = curl().curl_multi_add_handle(multi_, easy);
    if (added != CURLM_OK) {
        fail(op, curl().curl_multi_strerror(added));
        return;
    }
    running_.push_back(std::move(transfer));
}

void CurlHttpClient::poll() {
    for (auto& op : refused_) {
        op->done = true;
    }
    refused_.clear();
    std::vector<Waiting> waiting;
    if (!holdLoading_) {
        waiting.swap(waiting_);
    }
    for (const Waiting& w : waiting) {
        launch(w.op, w.url, w.post ? &w.form : nullptr, w.timeoutSeconds);
    }
    if (running_.empty()) {
        return;
    }

    int stillRunning = 0;
    const CURLMcode performed = curl().curl_multi_perform(multi_, &stillRunning);
    if (performed != CURLM_OK) {
        Log::error(std::string("HTTP client: ") + curl().curl_multi_strerror(performed));
    }
    int queued = 0;
    while (CURLMsg* msg = curl().curl_multi_info_read(multi_, &queued)) {
        if (msg->msg == CURLMSG_DONE) {
            complete(msg->easy_handle, msg->data.result); // NOLINT(cppcoreguidelines-pro-type-union-access)
        }
    }
}

void CurlHttpClient::complete(CURL* easy, CURLcode result) {
    const auto found = std::find_if(running_.begin(), running_.end(),
                                    [easy](const std::unique_ptr<Transfer>& t) { return t->easy == easy; });
    if (found == running_.end()) {
        return;
    }
    std::unique_ptr<Transfer> transfer = std::move(*found);
    running_.erase(found);
    curl().curl_multi_remove_handle(multi_, easy);

    HttpOperation& op = *transfer->op;
    long status = 0;
    curl().curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    op.status = status;
    char* location = nullptr;
    if (result == CURLE_OK && !transfer->tooLarge && isRedirect(status) &&
        curl().curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location != nullptr &&
        *location != '\0') {
        std::string error;
        if (follow(*transfer, location, status, error)) {
            running_.push_back(std::move(transfer));
            return;
        }
        op.body.clear(); // the redirect's own body is no answer
        op.error = error;
        op.done = true;
        return;
    }
    if (transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        op.body.clear();
        op.error = "response body too large";
    } else if (result != CURLE_OK) {
        const std::string detail = transfer->errorText.data();
        op.body.clear(); // a partial body is no answer
        op.error = detail.empty() ? curl().curl_easy_strerror(result) : detail;
    } else if (status < 200 || status >= 300) {
        op.error = "HTTP " + std::to_string(status);
    } else {
        op.ok = true;
    }
    op.done = true;
}

bool CurlHttpClient::follow(Transfer& transfer, const std::string& location, long status,
                            std::string& error) {
    if (transfer.redirects >= maxRedirects) {
        error = "too many redirects";
        return false;
    }
    UrlHandle next(curl().curl_url());
    if (!next || curl().curl_url_set(next.get(), CURLUPART_URL, location.c_str(), 0) != CURLUE_OK) {
        error = "invalid redirect address";
        return false;
    }
    if (const std::string why = refusal(next.get(), transfer.secure); !why.empty()) {
        error = "redirect refused: " + why;
        Log::error("HTTP request refused: " + Log::excerpt(error));
        return false;
    }
    transfer.secure = transfer.secure || lower(urlPart(next.get(), CURLUPART_SCHEME)) == "https";
    CURLcode rc = curl().curl_easy_setopt(transfer.easy, CURLOPT_CURLU, next.get());
    // As browsers do (and libcurl would), 301, 302 and 303 turn a POST into a GET; 307 and 308 keep it.
    if (rc == CURLE_OK && transfer.post && status <= 303) {
        rc = curl().curl_easy_setopt(transfer.easy, CURLOPT_HTTPGET, 1L);
        transfer.post = false;
    }
    if (rc != CURLE_OK) {
        error = curl().curl_easy_strerror(rc);
        return false;
    }
    // libcurl reads the new address from here on; the old one may go.
    transfer.url = std::move(next);
    transfer.op->body.clear();
    ++transfer.redirects;
    const CURLMcode added = curl().curl_multi_add_handle(multi_, transfer.easy);
    if (added != CURLM_OK) {
        error = curl().curl_multi_strerror(added);
        return false;
    }
    return true;
}

bool CurlHttpClient::busy() const {
    return !running_.empty() || !refused_.empty() || !waiting_.empty();
}

} // namespace qb
