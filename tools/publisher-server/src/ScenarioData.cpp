/*
 * Turns one scenario's JSON file into the bodies that answer a client's form queries. load() reads
 * app.json first, because its values fill the placeholders in the scenario, and stores the three
 * answer sets; answer() then only reads them and picks one by the form's Mode. A bad file makes
 * load() throw, while a bad query gets a text starting with "Error:".
 */
#include "ScenarioData.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

nlohmann::ordered_json readJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot open " + file.string());
    }
    try {
        return nlohmann::ordered_json::parse(in);
    } catch (const nlohmann::ordered_json::parse_error& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
}

// Scenario files name the app and the port through placeholders, so one set of files fits any app
// version and any port picked at start-up.
void substitute(nlohmann::ordered_json& value, const std::map<std::string, std::string>& vars) {
    if (value.is_string()) {
        auto text = value.get<std::string>();
        for (const auto& [from, to] : vars) {
            replaceAll(text, from, to);
        }
        value = text;
    } else if (value.is_array() || value.is_object()) {
        // Iterating over an object yields its values, so placeholders in keys stay as they are.
        for (auto& item : value) {
            substitute(item, vars);
        }
    }
}

// A missing key and an empty value look the same to the caller, so "Mode=" counts as no Mode at
// all.
std::string field(const ScenarioData::Form& form, const std::string& key) {
    auto it = form.find(key);
    return it == form.end() ? std::string() : it->second;
}

// A text in the scenario file is sent verbatim (error texts, broken JSON); anything else as JSON.
std::string render(const nlohmann::ordered_json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    // Compact output on one line; bytes that are not valid UTF-8 are replaced, where the default
    // setting would throw.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

ScenarioData ScenarioData::load(const std::string& dataDir, const std::string& scenario, int port,
                                const std::string& serverVersion) {
    const auto app = readJson(fs::path(dataDir) / "app.json");
    auto data = readJson(fs::path(dataDir) / "scenarios" / (scenario + ".json"));
    if (!app.is_object() || !data.is_object()) {
        throw std::runtime_error("app.json and scenario files must hold JSON objects");
    }
    ScenarioData result;
    result.bundle_ = app.value("Bundle", "");
    const std::string os = app.value("OS", "Android");
    substitute(data, {{"{appVersion}", app.value("Version", "")},
                      {"{bundle}", result.bundle_},
                      {"{port}", std::to_string(port)}});

    // Keys the scenario leaves out get defaults: empty lists for the first two, and null for the
    // third, which is sent as "null".
    result.commonInfo_ = data.value("CommonInfo", nlohmann::ordered_json::array());
    result.property_ = data.value("Property", nlohmann::ordered_json::array());
    result.notification_ = data.value("Nortification", nlohmann::ordered_json());

    // Runs after the placeholders are filled, so a given server version wins over the scenario's
    // own. With OS "Android" it sets "AndroidVer" in every object row except the "All" row; a
    // Property given as a text is left alone.
    if (!serverVersion.empty() && result.property_.is_array()) {
        for (auto& row : result.property_) {
            if (row.is_object() && row.value("Bundle", "") != "All") {
                row[os + "Ver"] = serverVersion;
            }
        }
    }
    return result;
}

// Gives the file names without ".json". A folder that cannot be opened yields an empty list, since
// the error code takes the place of an exception. Sorting is needed because directory order is
// unspecified.
std::vector<std::string> ScenarioData::available(const std::string& dataDir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(dataDir) / "scenarios", ec)) {
        if (entry.path().extension() == ".json") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ScenarioData::answer(const Form& form) const {
    const auto mode = field(form, "Mode");
    if (mode.empty()) {
        return "Error: Mode is missing";
    }
    if (mode == "CommonInfo") {
        return render(commonInfo_);
    }
    const auto bundle = field(form, "Bundle");
    if (mode == "Property") {
        if (bundle.empty()) {
            return "Error: Bundle is missing";
        }
        // A Property that is not a list cannot be filtered by app and goes out whole, which is how
        // a scenario sends an error text here.
        if (!property_.is_array()) {
            return render(property_);
        }
        // The real table holds every app; only the server-wide row and the asking app's row come back.
        auto rows = nlohmann::ordered_json::array();
        for (const auto& row : property_) {
            // A row that is no object gets an empty name; the asking bundle is not empty at this
            // point, so such a row is dropped.
            const auto rowBundle = row.is_object() ? row.value("Bundle", "") : std::string();
            if (rowBundle == "All" || rowBundle == bundle) {
                rows.push_back(row);
            }
        }
        return render(rows);
    }
    if (mode == "Nortification") {
        // OS must be present, but its value does not change the answer.
        if (field(form, "OS").empty()) {
            return "Error: OS is missing";
        }
        if (bundle.empty()) {
            return "Error: Bundle is missing";
        }
        // A text goes to any asking app, whereas real data goes only to the bundle named in
        // app.json and others get "null".
        if (notification_.is_string()) {
            return render(notification_);
        }
        return bundle == bundle_ ? render(notification_) : "null";
    }
    return "Error: unknown Mode";
}
