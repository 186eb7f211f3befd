// An HTTP client whose answers are made inside the process, in front of the network client.
#pragma once

#include "platform/core/HttpClient.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qb {

// An HTTP client whose answers are made inside the process: each request is offered to the responder, and
// the ones it answers complete from the next poll(), as a transfer over the network would. The requests it
// leaves go to the network client behind it, or fail when there is none.
class InProcessHttpClient final : public HttpClient {
  public:
    struct Request {
        std::string method; // "GET" or "POST"
        std::string url;
        const HttpFields& fields; // empty for a GET
    };
    struct Answer {
        long status = 200;
        std::string body;
    };
    // An answer, or nothing for a request that is not this client's.
    using Responder = std::function<std::optional<Answer>(const Request&)>;

    // `network` may be null; it is not owned and must outlive this client.
    InProcessHttpClient(Responder responder, HttpClient* network);

    std::shared_ptr<HttpOperation> get(const std::string& url, int timeoutSeconds) override;
    std::shared_ptr<HttpOperation> post(const std::string& url, const HttpFields& fields,
                                        int timeoutSeconds) override;
    void poll() override;
    [[nodiscard]] bool busy() const override;

  private:
    struct Pending {
        std::shared_ptr<HttpOperation> op;
        Answer answer;
    };
    std::shared_ptr<HttpOperation> queue(Answer answer);
    // A request that no one can carry fails at the next poll(), never from inside get()/post().
    std::shared_ptr<HttpOperation> refuse();

    Responder responder_;
    HttpClient* network_;
    std::vector<Pending> pending_;
    std::vector<std::shared_ptr<HttpOperation>> refused_;
};

} // namespace qb
