// The publisher's information server inside the app, for a run with no publisher address configured.
#pragma once

#include "platform/standins/InProcessHttpClient.h"
#include "publisher/PublisherScenario.h"

#include <optional>
#include <string>

namespace qb {

// The publisher's information server inside the app, for a run with no publisher address configured: it
// answers the start-up queries as the local publisher server does in its "normal" scenario, from the same
// data (the content's publisher folder) and the same code.
class EmbeddedPublisher {
  public:
    static constexpr const char* scenario = "normal";

    // The scenario is read from <contentDir>/publisher at the first request.
    explicit EmbeddedPublisher(std::string contentDir);

    // Answers the requests addressed to no host, which are the addresses the service builds when no
    // publisher address is configured; nothing for any other. The first answer says so in the log.
    std::optional<InProcessHttpClient::Answer> answer(const InProcessHttpClient::Request& request);

    // A responder for InProcessHttpClient around one stand-in.
    static InProcessHttpClient::Responder responder(const std::string& contentDir);

  private:
    std::string dataDir_;
    bool started_ = false;
    std::optional<PublisherScenario> data_;
};

} // namespace qb
