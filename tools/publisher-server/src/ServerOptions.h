#pragma once

#include "publisher/PublisherScenario.h"

#include <string>

// Command line of the publisher server.
class ServerOptions {
  public:
    int port = -1;
    std::string scenario;
    std::string dataDir;
    std::string webDir;
    std::string country = qb::PublisherScenario::defaultCountry;
    std::string serverVersion;
    bool help = false;

    // Returns an error text; empty when the command line is usable.
    std::string parse(int argc, char** argv);

    static std::string usage(const std::string& program);
};
