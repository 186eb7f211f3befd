#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The answers of one scenario to the information server's form queries, read from
// <data>/app.json and <data>/scenarios/<name>.json.
class ScenarioData {
  public:
    using Form = std::multimap<std::string, std::string>;

    // Throws std::runtime_error when a file is missing or unreadable.
    static ScenarioData load(const std::string& dataDir, const std::string& scenario, int port,
                             const std::string& serverVersion);

    static std::vector<std::string> available(const std::string& dataDir);

    // Body of the answer to one POST of the data endpoint.
    std::string answer(const Form& form) const;

    const std::string& bundle() const { return bundle_; }

  private:
    std::string bundle_;
    nlohmann::ordered_json commonInfo_;
    nlohmann::ordered_json property_;
    nlohmann::ordered_json notification_;
};
