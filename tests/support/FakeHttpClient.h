#pragma once

#include "platform/core/HttpClient.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qb::test {

// Answers the publisher's queries from a table, one frame after the request (as a real client would,
// from poll()). Keys: "country" for the GET, else the form's "Mode". A missing key fails the request.
class FakeHttpClient final : public HttpClient {
  public:
    struct Answer {
        bool ok = true;
        std::string body;
        std::string error = "Connection refused";
    };
    struct Request {
        std::string url;
        HttpFields fields;
        int timeoutSeconds = 0;
    };

    std::map<std::string, Answer> answers;
    std::vector<Request> requests;

    // The app's own version, no maintenance, no notification.
    void answerNormally();

    std::shared_ptr<HttpOperation> get(const std::string& url, int timeoutSeconds) override;
    std::shared_ptr<HttpOperation> post(const std::string& url, const HttpFields& fields,
                                        int timeoutSeconds) override;
    void poll() override;
    [[nodiscard]] bool busy() const override { return !pending_.empty(); }
    [[nodiscard]] int count(const std::string& key) const;

  private:
    std::shared_ptr<HttpOperation> queue(const std::string& key);
    struct Pending {
        std::shared_ptr<HttpOperation> op;
        Answer answer;
    };
    std::vector<Pending> pending_;
    std::vector<std::string> keys_;
};

} // namespace qb::test
