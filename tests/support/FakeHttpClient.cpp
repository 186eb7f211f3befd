/*
 * Plays the network for tests without sending anything. `get` and `post` record the request and
 * queue an operation with an answer chosen by key, and nothing is filled in until `poll` completes
 * all that are waiting. The answer is picked when the request is made, so changing `answers`
 * afterwards affects only later requests.
 */
#include "FakeHttpClient.h"

namespace qb::test {

// Sets these four keys and leaves other answers as they are.
void FakeHttpClient::answerNormally() {
    auto& c = *this;
    c.answers["country"] = {true, "JP"};
    c.answers["CommonInfo"] = {true, R"([{"Kind":"iPadModel","Data":"iPad8"}])"};
    c.answers["Property"] = {true, R"([{"Bundle":"All","Maintenance":"False"},
        {"Bundle":"jp.quibbet.app","AndroidID":"jp.quibbet.app","AndroidVer":"1.0.0","ReviewVer":"1.0.0",
         "AndroidKesta":"True","AndroidKestaVideo":"False","Maintenance":"False"}])"};
    c.answers["Nortification"] = {true, "null"};
}

std::shared_ptr<HttpOperation> FakeHttpClient::get(const std::string& url, int timeoutSeconds) {
    requests.push_back({url, {}, timeoutSeconds});
    // Every `get` shares this key, whatever its address.
    return queue("country");
}

std::shared_ptr<HttpOperation> FakeHttpClient::post(const std::string& url, const HttpFields& fields,
                                                    int timeoutSeconds) {
    requests.push_back({url, fields, timeoutSeconds});
    // Stays empty when no field is called Mode; if several are, the last one counts.
    std::string mode;
    for (const auto& [k, v] : fields) {
        if (k == "Mode") {
            mode = v;
        }
    }
    return queue(mode);
}

std::shared_ptr<HttpOperation> FakeHttpClient::queue(const std::string& key) {
    auto op = std::make_shared<HttpOperation>();
    const auto it = answers.find(key);
    Answer a;
    if (it != answers.end()) {
        a = it->second;
    } else {
        // A key nobody prepared ends as a failed request.
        a.ok = false;
    }
    keys_.push_back(key);
    pending_.push_back({op, a});
    return op;
}

void FakeHttpClient::poll() {
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& p : due) {
        p.op->ok = p.answer.ok;
        p.op->status = p.answer.ok ? 200 : 0;
        p.op->body = p.answer.body;
        p.op->error = p.answer.ok ? std::string() : p.answer.error;
        // Set last, once the result is complete.
        p.op->done = true;
    }
}

// Counts requests made, including those not yet polled.
int FakeHttpClient::count(const std::string& key) const {
    int n = 0;
    for (const auto& k : keys_) {
        n += k == key ? 1 : 0;
    }
    return n;
}

} // namespace qb::test
