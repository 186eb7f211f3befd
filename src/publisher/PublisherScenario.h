// The answers of one scenario of the publisher's information server, read from its data files.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qb {

// The answers of one scenario of the publisher's information server, read from <data>/app.json and
// <data>/scenarios/<name>.json; the local publisher server and the app's built-in stand-in both answer
// from it.
class PublisherScenario {
  public:
    using Form = std::multimap<std::string, std::string>;

    // The information server's two endpoints.
    static constexpr const char* countryPath = "/appli/ipcheck_v2.php";
    static constexpr const char* dataPath = "/appli/AppProperty/mysql_GetData.php";
    // The country check's answer unless a server is told otherwise.
    static constexpr const char* defaultCountry = "JP";

    // `port` fills the "{port}" placeholders; a non-empty `serverVersion` replaces the app row's version.
    // Empty when a file is missing or unreadable; `error` then says which and why.
    static std::optional<PublisherScenario> load(const std::string& dataDir, const std::string& scenario,
                                                 int port, const std::string& serverVersion,
                                                 std::string& error);

    static std::vector<std::string> available(const std::string& dataDir);

    // Body of the answer to one POST of the data endpoint.
    [[nodiscard]] std::string answer(const Form& form) const;

    [[nodiscard]] const std::string& bundle() const { return bundle_; }

  private:
    std::string bundle_;
    nlohmann::ordered_json commonInfo_;
    nlohmann::ordered_json property_;
    nlohmann::ordered_json notification_;
};

} // namespace qb
