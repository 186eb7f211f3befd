// One scenario's answers, shared by the local publisher server and the app's built-in stand-in.
#include "publisher/PublisherScenario.h"

#include "platform/core/FileText.h"

#include <algorithm>
#include <filesystem>

namespace qb {

namespace fs = std::filesystem;

namespace {

// Empty (a discarded value) when the file cannot be read or is not JSON; `error` then says which.
nlohmann::ordered_json readJson(const fs::path& file, std::string& error) {
    const auto text = FileText::read(file.string());
    if (!text) {
        error = "cannot open " + file.string();
        return nlohmann::ordered_json(nlohmann::ordered_json::value_t::discarded);
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, so load() tests
    // both kinds of failure with one is_discarded() call.
    auto doc = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        error = file.string() + ": not valid JSON";
    }
    return doc;
}

// Replaces every occurrence in place. The search resumes behind the inserted text, so a
// replacement that contains `from` is not expanded again. `from` must not be empty, because an
// empty text matches at every position and the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
        text.replace(pos, from.size(), to);
    }
}

// Scenario files name the app and the port through placeholders, so one set of files fits any app
// version and any port picked at start-up.
void substitute(nlohmann::ordered_json& value, const std::map<std::string, std::string>& vars) {
    // Only string values are rewritten, at any depth; object keys, numbers and booleans stay as
    // they are.
    if (value.is_string()) {
        auto text = value.get<std::string>();
        // The map is walked in key order and each pass works on the result of the one before, so
        // an inserted value that holds a later placeholder is expanded too.
        for (const auto& [from, to] : vars) {
            replaceAll(text, from, to);
        }
        // The result stays a string: with port 8080, "{port}" becomes the text "8080" and not a
        // number.
        value = text;
    } else if (value.is_array() || value.is_object()) {
        for (auto& item : value) {
            substitute(item, vars);
        }
    }
}

// A missing key and an empty value look the same to the caller, and answer() reports both as
// missing.
std::string field(const PublisherScenario::Form& form, const std::string& key) {
    auto it = form.find(key);
    return it == form.end() ? std::string() : it->second;
}

// A text in the scenario file is sent verbatim (error texts, broken JSON); anything else as JSON.
std::string render(const nlohmann::ordered_json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    // Compact JSON on one line. The replace handler puts a substitute character where a string is
    // not valid UTF-8; the default handler would throw.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace

std::optional<PublisherScenario> PublisherScenario::load(const std::string& dataDir,
                                                         const std::string& scenario, int port,
                                                         const std::string& serverVersion,
                                                         std::string& error) {
    const auto app = readJson(fs::path(dataDir) / "app.json", error);
    if (app.is_discarded()) {
        return std::nullopt;
    }
    auto data = readJson(fs::path(dataDir) / "scenarios" / (scenario + ".json"), error);
    if (data.is_discarded()) {
        return std::nullopt;
    }
    // value() throws on anything but an object, so both roots are checked before the first lookup.
    if (!app.is_object() || !data.is_object()) {
        error = "app.json and scenario files must hold JSON objects";
        return std::nullopt;
    }
    PublisherScenario result;
    result.bundle_ = app.value("Bundle", "");
    const std::string os = app.value("OS", "Android");
    // Placeholders are filled before the sections are copied out below, so the copies already hold
    // the final texts. app.json itself is not substituted.
    substitute(data, {{"{appVersion}", app.value("Version", "")},
                      {"{bundle}", result.bundle_},
                      {"{port}", std::to_string(port)}});

    // A missing section still has an answer: an empty array renders as "[]", and the missing third
    // section is null and renders as "null".
    result.commonInfo_ = data.value("CommonInfo", nlohmann::ordered_json::array());
    result.property_ = data.value("Property", nlohmann::ordered_json::array());
    result.notification_ = data.value("Nortification", nlohmann::ordered_json());

    if (!serverVersion.empty() && result.property_.is_array()) {
        for (auto& row : result.property_) {
            // Every row but the server-wide one gets the version, including a row without a
            // Bundle. With OS "Android" the key written is "AndroidVer", which is added if the row
            // lacks it.
            if (row.is_object() && row.value("Bundle", "") != "All") {
                row[os + "Ver"] = serverVersion;
            }
        }
    }
    return result;
}

std::vector<std::string> PublisherScenario::available(const std::string& dataDir) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code overload a folder that cannot be opened gives an empty range instead of
    // an exception, so the list is then empty.
    for (const auto& entry : fs::directory_iterator(fs::path(dataDir) / "scenarios", ec)) {
        if (entry.path().extension() == ".json") {
            // The stem is the form load() expects as its scenario name, since it adds ".json"
            // again.
            names.push_back(entry.path().stem().string());
        }
    }
    // Directory iteration has no defined order; sorting makes the list the same on each run.
    std::sort(names.begin(), names.end());
    return names;
}

std::string PublisherScenario::answer(const Form& form) const {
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
        // A section that is not an array, such as an error text, goes out whole and unfiltered.
        if (!property_.is_array()) {
            return render(property_);
        }
        // The real table holds every app; only the server-wide row and the asking app's row come back.
        auto rows = nlohmann::ordered_json::array();
        for (const auto& row : property_) {
            // A row that is not an object gets an empty name, which matches neither test because
            // `bundle` is not empty here.
            const auto rowBundle = row.is_object() ? row.value("Bundle", "") : std::string();
            if (rowBundle == "All" || rowBundle == bundle) {
                rows.push_back(row);
            }
        }
        return render(rows);
    }
    if (mode == "Nortification") {
        if (field(form, "OS").empty()) {
            return "Error: OS is missing";
        }
        if (bundle.empty()) {
            return "Error: Bundle is missing";
        }
        // A text is sent to whichever app asks; only structured data is tied to the bundle named
        // in app.json.
        if (notification_.is_string()) {
            return render(notification_);
        }
        return bundle == bundle_ ? render(notification_) : "null";
    }
    return "Error: unknown Mode";
}

} // namespace qb
