// An HTTP client that answers inside the process and hands everything else to the network.
#include "platform/standins/InProcessHttpClient.h"

#include <utility>

namespace qb {

// Offers each request to the responder first, then to the network client, and refuses it when
// there is none. Answered and refused requests wait in separate lists until poll() completes them,
// answers first, and the network client is polled after both. Whoever waits on such an operation
// therefore depends on poll() being called, and busy() stays true while either list or the network
// client has work.
InProcessHttpClient::InProcessHttpClient(Responder responder, HttpClient* network)
    : responder_(std::move(responder)), network_(network) {}

std::shared_ptr<HttpOperation> InProcessHttpClient::get(const std::string& url, int timeoutSeconds) {
    const HttpFields none;
    // Request only refers to the fields, so a responder must copy whatever it wants to keep after
    // returning.
    if (auto answer = responder_(Request{"GET", url, none})) {
        return queue(std::move(*answer));
    }
    return network_ != nullptr ? network_->get(url, timeoutSeconds) : refuse();
}

std::shared_ptr<HttpOperation> InProcessHttpClient::post(const std::string& url, const HttpFields& fields,
                                                         int timeoutSeconds) {
    if (auto answer = responder_(Request{"POST", url, fields})) {
        return queue(std::move(*answer));
    }
    return network_ != nullptr ? network_->post(url, fields, timeoutSeconds) : refuse();
}

std::shared_ptr<HttpOperation> InProcessHttpClient::queue(Answer answer) {
    auto op = std::make_shared<HttpOperation>();
    pending_.push_back(Pending{op, std::move(answer)});
    return op;
}

std::shared_ptr<HttpOperation> InProcessHttpClient::refuse() {
    auto op = std::make_shared<HttpOperation>();
    op->error = "No network connection";
    refused_.push_back(op);
    return op;
}

void InProcessHttpClient::poll() {
    // Taken out first: a completion may start the next request, which then waits for the next poll().
    std::vector<Pending> answered = std::move(pending_);
    pending_.clear();
    for (Pending& p : answered) {
        p.op->status = p.answer.status;
        // A 204 succeeds; a 404 fails with "HTTP 404" but still delivers its body.
        p.op->ok = p.answer.status >= 200 && p.answer.status < 300;
        if (!p.op->ok) {
            p.op->error = "HTTP " + std::to_string(p.answer.status);
        }
        p.op->body = std::move(p.answer.body);
        // Set last, so that whoever sees `done` finds the status, error and body in place.
        p.op->done = true;
    }
    std::vector<std::shared_ptr<HttpOperation>> refused = std::move(refused_);
    refused_.clear();
    for (auto& op : refused) {
        op->done = true;
    }
    if (network_ != nullptr) {
        network_->poll();
    }
}

bool InProcessHttpClient::busy() const {
    return !pending_.empty() || !refused_.empty() || (network_ != nullptr && network_->busy());
}

} // namespace qb
