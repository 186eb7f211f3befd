// Reading, checking and overriding the configuration values.
#include "shell/AppConfig.h"

#include "platform/core/Engine.h"
#include "platform/core/FileText.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace qb {

// Turns the JSON configuration files into one checked AppConfig: load reads the built-in file,
// lays an optional second file over it and hands the merged document to parse, which fills the
// fields. Problems are collected as texts in a shared list, and parse goes on after a bad value,
// so one start can name several at once. The engine holds the result as a service; asking a
// non-const engine for it creates a default one when none is held yet.
AppConfig& AppConfig::of(Engine& engine) {
    if (auto* held = engine.service<AppConfig>()) {
        return *held;
    }
    auto made = std::make_shared<AppConfig>();
    engine.provide<AppConfig>(made);
    return *made;
}

const AppConfig& AppConfig::of(const Engine& engine) {
    // The const form cannot add a service, so it falls back to one shared default object. A
    // reference taken at that point does not follow a service provided later.
    static const AppConfig defaults;
    const auto* held = engine.service<AppConfig>();
    return held != nullptr ? *held : defaults;
}

namespace {

// Every key a configuration file may hold; "comment" is a note for whoever edits the file.
constexpr const char* knownKeys[] = {
    "comment",       "publisherServer",    "publisherWeb",    "storeWeb", "socialPage",
    "franchiseSite", "supportMail",        "shareLink",       "Bundle",   "Path",
    "KidsFlag",      "leaderboard_8",      "leaderboard_16",  "appKey",   "AppOpenId",
    "adStandIns",    "webViewPlaceholder", "publisherTimeOut"};

bool unknownKeysReported(const nlohmann::json& doc, const std::string& file,
                         std::vector<std::string>& errors) {
    bool found = false;
    for (const auto& item : doc.items()) {
        const bool known = std::any_of(std::begin(knownKeys), std::end(knownKeys),
                                       [&](const char* k) { return item.key() == k; });
        if (!known) {
            // The loop goes on after a hit, so each unknown key gets its own error.
            errors.push_back(file + ": " + item.key() + ": not a configuration key");
            found = true;
        }
    }
    return found;
}

} // namespace

bool AppConfig::parse(const nlohmann::json& doc, const std::string& file, AppConfig& out,
                      std::vector<std::string>& errors, const StandInCheck& checkStandIns) {
    // The list may already hold errors from earlier steps, so success is judged by whether it
    // grew, not by whether it is empty.
    const std::size_t before = errors.size();
    if (!doc.is_object()) {
        errors.push_back(file + ": expected a JSON object");
        return false;
    }
    // The result can be ignored, because any entry added here makes the final size comparison
    // fail.
    unknownKeysReported(doc, file, errors);
    // On an error the target keeps its earlier value, so after a false return the output may be
    // only partly filled.
    auto text = [&](const char* key, std::string& v) {
        if (!doc.contains(key)) {
            errors.push_back(file + ": " + key + ": missing");
        } else if (!doc[key].is_string()) {
            errors.push_back(file + ": " + key + ": expected a text");
        } else {
            v = doc[key].get<std::string>();
        }
    };
    // Reset first because the key is optional: a reused output must not keep an old address when
    // the key is absent or refused.
    out.publisherServer.clear();
    if (doc.contains("publisherServer")) {
        const auto& server = doc["publisherServer"];
        // Plain http goes only to a local development server, given with --publisher-url.
        if (!server.is_string() ||
            (!server.get<std::string>().empty() && server.get<std::string>().rfind("https://", 0) != 0)) {
            errors.push_back(
                file + ": publisherServer: expected an https:// address, or \"\" for the built-in stand-in");
        } else {
            out.publisherServer = server.get<std::string>();
        }
    }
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
    out.adStandIns = nlohmann::json::object();
    if (doc.contains("adStandIns")) {
        // Checked here, so a wrong value stops the start instead of being dropped later.
        const std::size_t first = errors.size();
        if (checkStandIns) {
            checkStandIns(doc["adStandIns"], file + ": adStandIns", errors);
        }
        // An unchanged count means that the check found nothing, or that none was given; otherwise
        // the empty object stays.
        if (errors.size() == first) {
            out.adStandIns = doc["adStandIns"];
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
        // The type is tested before the value is fetched, and the range is tested as long long
        // before narrowing to int. 5.0 is refused as not an integer, and 0 because it already
        // stands for "not set".
        if (!doc["publisherTimeOut"].is_number_integer() || doc["publisherTimeOut"].get<long long>() < 1 ||
            doc["publisherTimeOut"].get<long long>() > 600) {
            errors.push_back(file + ": publisherTimeOut: expected whole seconds from 1 to 600");
        } else {
            out.publisherTimeOut = doc["publisherTimeOut"].get<int>();
        }
    }
    return errors.size() == before;
}

bool AppConfig::read(const std::string& file, nlohmann::json& doc, std::vector<std::string>& errors) {
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined falls through to the read
    // below, which reports it.
    if (std::filesystem::is_directory(file, ec)) {
        errors.push_back(file + ": is a folder, not a configuration file");
        return false;
    }
    const auto text = FileText::read(file);
    if (!text) {
        errors.push_back(file + ": cannot be read");
        return false;
    }
    // With exceptions switched off, broken text yields a discarded value, which the next test
    // turns into an error.
    doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        errors.push_back(file + ": not a JSON object (the text is not valid JSON)");
        return false;
    }
    // Valid JSON such as [1] gets past the parser and is refused here, so callers can rely on an
    // object.
    if (!doc.is_object()) {
        errors.push_back(file + ": not a JSON object");
        return false;
    }
    return true;
}

bool AppConfig::load(const std::string& builtIn, const std::string& overlay, AppConfig& out,
                     std::vector<std::string>& errors, const StandInCheck& checkStandIns) {
    nlohmann::json doc;
    // Keys are checked for each file before merging, since afterwards it could no longer be told
    // which file held a wrong one. A failed read skips the key check.
    if (!read(builtIn, doc, errors) || unknownKeysReported(doc, builtIn, errors)) {
        return false;
    }
    if (overlay.empty()) {
        return parse(doc, builtIn, out, errors, checkStandIns);
    }
    // The run's own values go over the built-in ones; keys it does not name keep their value.
    nlohmann::json own;
    if (!read(overlay, own, errors) || unknownKeysReported(own, overlay, errors)) {
        return false;
    }
    // A merge patch works key by key, also inside nested objects such as "adStandIns", and a null
    // removes the key. With 30 built in for "publisherTimeOut", an overlay null leaves it absent
    // and parse sets 0; a null for a required text is reported as missing.
    doc.merge_patch(own);
    return parse(doc, overlay, out, errors, checkStandIns);
}

} // namespace qb
