// The configuration values: outside addresses, the publisher identifiers, leaderboard and ad identifiers.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace qb {

class Engine;

// The configuration values: outside addresses, the publisher identifiers, leaderboard and ad identifiers.
struct AppConfig {
    // Empty: no publisher is configured, and a built-in stand-in answers the start-up queries.
    std::string publisherServer;
    std::string publisherWeb;
    std::string storeWeb;
    std::string socialPage;
    std::string franchiseSite;
    std::string supportMail;
    std::string shareLink;
    std::string Bundle;
    std::string Path;
    bool KidsFlag = true;
    std::string leaderboard_8;
    std::string leaderboard_16;
    std::string appKey;
    std::string AppOpenId;
    // How the desktop ad stand-ins behave (optional; see AdStandInOptions).
    nlohmann::json adStandIns = nlohmann::json::object();
    std::string webViewPlaceholder; // the in-app web view's address before a page is chosen
    // Optional: seconds before a publisher request gives up; 0 keeps the service's own value.
    int publisherTimeOut = 0;

    // The values in force for the engine's run, which holds them: the defaults until the start-up loads
    // the files.
    static AppConfig& of(Engine& engine);
    static const AppConfig& of(const Engine& engine);

    // Checks the "adStandIns" object, appending "where: what" for each problem; the game knows its keys
    // only through the composition, which owns the stand-ins.
    using StandInCheck = std::function<void(const nlohmann::json& value, const std::string& where,
                                            std::vector<std::string>& errors)>;

    // Reads and checks every key; each missing key, value of the wrong kind or unknown key becomes
    // "file: key: what". Without `checkStandIns`, "adStandIns" is taken as it is.
    static bool parse(const nlohmann::json& doc, const std::string& file, AppConfig& out,
                      std::vector<std::string>& errors, const StandInCheck& checkStandIns = nullptr);
    // Reads `file` as a JSON object; a missing, unreadable or broken file, or a folder, becomes one error.
    static bool read(const std::string& file, nlohmann::json& doc, std::vector<std::string>& errors);
    // The built-in file, with the keys of `overlay` (when not empty) over it. A key either file does not
    // know is an error naming that file.
    static bool load(const std::string& builtIn, const std::string& overlay, AppConfig& out,
                     std::vector<std::string>& errors, const StandInCheck& checkStandIns = nullptr);
};

} // namespace qb
