// Judging an address by the rule, starting fetches, and handing their results over in poll().
#include "platform/web/WebHttpClient.h"

#include "platform/core/Log.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace qb {

// One request from start() until poll() hands it over. The fetch callback fills in the result
// fields here, and only poll() copies them to the operation the caller holds, so a caller sees no
// change between polls. It lives on the heap because the fetch keeps raw pointers to it and to its
// form text, which must stay put when running_ grows.
struct WebHttpClient::Transfer {
    std::shared_ptr<HttpOperation> op;
    std::string form; // the browser reads the request body from here until the transfer ends
    emscripten_fetch_t* fetch = nullptr;
    bool finished = false;
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;
};

namespace {

std::string lower(std::string s) {
    // Taking unsigned char matters: std::tolower is undefined for negative values, which a plain
    // char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool isLoopback(const std::string& host) {
    return host == "127.0.0.1" || host == "[::1]" || host == "localhost";
}

} // namespace

std::string WebHttpClient::refusal(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos) {
        return "invalid URL";
    }
    const std::string scheme = lower(url.substr(0, colon));
    if (scheme != "https" && scheme != "http") {
        return "unsupported URL scheme " + scheme;
    }
    // The authority ends at the path, query or fragment; credentials before '@' are not part of the host.
    std::string authority = url.substr(colon + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    const auto at = authority.rfind('@');
    if (at != std::string::npos) {
        authority = authority.substr(at + 1);
    }
    std::string host = authority;
    if (!host.empty() && host.front() == '[') {
        // An IPv6 host has colons of its own, so it is cut at the bracket, not at the port's
        // colon. Without a closing bracket, npos + 1 wraps to 0 and the empty host is refused
        // below.
        host = host.substr(0, host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    host = lower(host);
    if (host.empty()) {
        return "invalid URL";
    }
    if (scheme == "http" && !isLoopback(host)) {
        // The host only: the query may carry identifiers that do not belong in a log.
        return "plain HTTP refused for non-loopback host " + host;
    }
    return {};
}

WebHttpClient::WebHttpClient() = default;

WebHttpClient::~WebHttpClient() {
    for (auto& t : running_) {
        if (!t->finished && t->fetch != nullptr) {
            // Unlinks the Transfer, about to be destroyed, so that a late callback cannot write to
            // it.
            t->fetch->userData = nullptr;
            emscripten_fetch_close(t->fetch);
        }
        // Results that finished but were not yet polled also end as cancelled.
        t->op->done = true;
        t->op->ok = false;
        t->op->error = "cancelled";
    }
    for (auto& op : refused_) {
        op->done = true;
        op->error = "cancelled";
    }
}

std::shared_ptr<HttpOperation> WebHttpClient::get(const std::string& url, int timeoutSeconds) {
    return start(url, nullptr, timeoutSeconds);
}

std::shared_ptr<HttpOperation> WebHttpClient::post(const std::string& url, const HttpFields& fields,
                                                   int timeoutSeconds) {
    const std::string form = formEncode(fields);
    return start(url, &form, timeoutSeconds);
}

// Serves as both the success and the error callback; the status alone decides the outcome.
void WebHttpClient::finished(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    if (t == nullptr) {
        emscripten_fetch_close(fetch);
        return;
    }
    t->finished = true;
    t->status = fetch->status;
    if (fetch->status >= 200 && fetch->status < 300) {
        // A body of exactly maxBodyBytes still passes. A larger one leaves ok false but keeps its
        // 2xx status.
        if (fetch->numBytes > maxBodyBytes) {
            t->error = "response body too large";
        } else {
            t->ok = true;
            t->body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        }
    } else if (fetch->status == 0) {
        // No answer: the browser gives no detail beyond its status text (time-out, refused, blocked).
        t->error =
            fetch->statusText[0] != '\0' ? std::string(fetch->statusText) : std::string("network error");
    } else {
        t->error = "HTTP " + std::to_string(fetch->status);
    }
    t->fetch = nullptr;
    emscripten_fetch_close(fetch);
}

std::shared_ptr<HttpOperation> WebHttpClient::start(const std::string& url, const std::string* form,
                                                    int timeoutSeconds) {
    auto op = std::make_shared<HttpOperation>();
    const std::string why = refusal(url);
    if (!why.empty()) {
        Log::error("HTTP request refused: " + why);
        op->error = why;
        // The operation is not done yet: poll() completes it, so a refusal reaches the caller the
        // same way as a network result.
        refused_.push_back(op);
        return op;
    }
    auto t = std::make_unique<Transfer>();
    t->op = op;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // Zero or a negative value becomes one second, since a timeout of 0 would mean no limit.
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(1, timeoutSeconds)) * 1000UL;
    attr.userData = t.get();
    attr.onsuccess = &WebHttpClient::finished;
    attr.onerror = &WebHttpClient::finished;
    static const char* formHeaders[] = {"Content-Type", "application/x-www-form-urlencoded; charset=UTF-8",
                                        nullptr};
    // The pointer, not the text, selects the method: an empty form is still a POST.
    if (form != nullptr) {
        std::strcpy(attr.requestMethod, "POST");
        // Copied because post() passes a local string that is gone once it returns.
        t->form = *form;
        attr.requestData = t->form.data();
        attr.requestDataSize = t->form.size();
        attr.requestHeaders = formHeaders;
    } else {
        std::strcpy(attr.requestMethod, "GET");
    }
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    // A request that failed at once has already been closed by finished().
    if (!t->finished) {
        t->fetch = fetch;
    }
    if (fetch == nullptr && !t->finished) {
        t->finished = true;
        t->error = "HTTP client unavailable";
    }
    // Queued even if it has already failed, so that poll() delivers the error.
    running_.push_back(std::move(t));
    return op;
}

void WebHttpClient::poll() {
    for (auto& op : refused_) {
        op->done = true;
    }
    refused_.clear();
    for (auto it = running_.begin(); it != running_.end();) {
        Transfer& t = **it;
        if (!t.finished) {
            ++it;
            continue;
        }
        HttpOperation& op = *t.op;
        op.status = t.status;
        op.ok = t.ok;
        op.body = std::move(t.body);
        op.error = std::move(t.error);
        // Set last, once the other fields hold the result.
        op.done = true;
        it = running_.erase(it);
    }
}

bool WebHttpClient::busy() const {
    // Finished transfers count until poll() has delivered them.
    return !running_.empty() || !refused_.empty();
}

} // namespace qb
