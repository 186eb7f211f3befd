#include "shell/AppConfig.h"

#include <fstream>
#include <sstream>

namespace qb {

AppConfig AppConfig::current;

bool AppConfig::parse(const nlohmann::json& doc, const std::string& file, AppConfig& out,
                      std::vector<std::string>& errors) {
    const std::size_t before = errors.size();
    if (!doc.is_object()) {
        errors.push_back(file + ": expected a JSON object");
        return false;
    }
    auto text = [&](const char* key, std::string& v) {
        if (!doc.contains(key)) {
            errors.push_back(file + ": " + key + ": missing");
        } else if (!doc[key].is_string()) {
            errors.push_back(file + ": " + key + ": expected a text");
        } else {
            v = doc[key].get<std::string>();
        }
    };
    text("publisherServer", out.publisherServer);
    text("publisherWeb", out.publisherWeb);
    text("storeWeb", out.storeWeb);
    text("socialPage", out.socialPage);
    text("franchiseSite", out.franchiseSite);
    text("supportMail", out.supportMail);
    text("shareLink", out.shareLink);
    text("Bundle", out.Bundle);
    text("Path", out.Path);
    text("leaderboard_8", out.leaderboard_8);
    text("leaderboard_16", out.leaderboard_16);
    text("appKey", out.appKey);
    text("AppOpenId", out.AppOpenId);
    if (doc.contains("adStandIns")) {
        if (doc["adStandIns"].is_object()) {
            out.adStandIns = doc["adStandIns"];
        } else {
            errors.push_back(file + ": adStandIns: expected a JSON object");
        }
    }
    text("webViewPlaceholder", out.webViewPlaceholder);
    if (!doc.contains("KidsFlag")) {
        errors.push_back(file + ": KidsFlag: missing");
    } else if (!doc["KidsFlag"].is_boolean()) {
        errors.push_back(file + ": KidsFlag: expected true or false");
    } else {
        out.KidsFlag = doc["KidsFlag"].get<bool>();
    }
    out.publisherTimeOut = 0;
    if (doc.contains("publisherTimeOut")) {
        if (!doc["publisherTimeOut"].is_number_integer() || doc["publisherTimeOut"].get<long long>() < 1 ||
            doc["publisherTimeOut"].get<long long>() > 600) {
            errors.push_back(file + ": publisherTimeOut: expected whole seconds from 1 to 600");
        } else {
            out.publisherTimeOut = doc["publisherTimeOut"].get<int>();
        }
    }
    return errors.size() == before;
}

bool AppConfig::load(const std::string& file, AppConfig& out, std::vector<std::string>& errors) {
    std::ifstream in(file);
    if (!in) {
        errors.push_back(file + ": cannot be read");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded()) {
        errors.push_back(file + ": not valid JSON");
        return false;
    }
    return parse(doc, file, out, errors);
}

} // namespace qb
