// The built-in stand-in for the publisher's information server.
#include "app/EmbeddedPublisher.h"

#include "platform/core/Log.h"

#include <memory>
#include <utility>

namespace qb {

// Answers the start-up queries in-process from a scenario read at the first hostless request. A
// request passes the address check, then the one-time load, then matching by method and path.
EmbeddedPublisher::EmbeddedPublisher(std::string contentDir)
    : dataDir_(std::move(contentDir) + "/publisher") {}

std::optional<InProcessHttpClient::Answer>
EmbeddedPublisher::answer(const InProcessHttpClient::Request& request) {
    // Every configured address names a host; a bare path can only be meant for the stand-in.
    if (request.url.empty() || request.url.front() != '/') {
        return std::nullopt;
    }
    if (!started_) {
        // Raised before the load, so a failed load is logged once and not tried again; later
        // requests get the 500 below.
        started_ = true;
        std::string error;
        data_ = PublisherScenario::load(dataDir_, scenario, 0, "", error);
        if (data_) {
            Log::info(std::string("No publisher address is configured: a built-in stand-in answers the "
                                  "start-up queries (the local publisher server's \"") +
                      scenario + "\" scenario)");
        } else {
            Log::error("No publisher address is configured, and the built-in stand-in has no answers: " +
                       error);
        }
    }
    if (!data_) {
        return InProcessHttpClient::Answer{500, "Internal Server Error"};
    }
    // The query string plays no part in matching: "/a?b=1" becomes "/a". Without a '?', find gives
    // npos and substr keeps the whole address.
    const std::string path = request.url.substr(0, request.url.find('?'));
    if (request.method == "GET" && path == PublisherScenario::countryPath) {
        return InProcessHttpClient::Answer{200, PublisherScenario::defaultCountry};
    }
    if (request.method == "POST" && path == PublisherScenario::dataPath) {
        const PublisherScenario::Form form(request.fields.begin(), request.fields.end());
        return InProcessHttpClient::Answer{200, data_->answer(form)};
    }
    return InProcessHttpClient::Answer{404, "Not Found"};
}

InProcessHttpClient::Responder EmbeddedPublisher::responder(const std::string& contentDir) {
    auto standIn = std::make_shared<EmbeddedPublisher>(contentDir);
    return [standIn](const InProcessHttpClient::Request& request) { return standIn->answer(request); };
}

} // namespace qb
