// Checking and reading each kind of answer, and the versions, truth values and numbers they hold.
#include "publisher/MbProtocol.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace qb {

namespace {

using nlohmann::json;

// Turns a JSON body into plain structs, refusing it whole when a field it needs is malformed. Each
// reader passes the body through one array-of-objects check, walks the entries into a local result
// and returns that result only after the last entry, so a caller never sees half an answer. Truth
// values and versions travel as text and are interpreted by the small parsers, which also serve
// callers directly. Nothing is kept between calls, and fields no reader asks for are ignored.
std::optional<json> readArrayOfObjects(const std::string& body) {
    // The last argument turns parse exceptions off: broken JSON comes back as a discarded value,
    // which the next check catches. An empty array passes and gives empty results.
    json doc = json::parse(body, nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        return std::nullopt;
    }
    for (const auto& e : doc) {
        if (!e.is_object()) {
            return std::nullopt;
        }
    }
    return doc;
}

// Absent: nothing. Present but not a text: the answer is broken.
bool optionalText(const json& obj, const std::string& key, std::optional<std::string>& out) {
    const auto it = obj.find(key);
    if (it == obj.end()) {
        out.reset();
        return true;
    }
    if (!it->is_string()) {
        return false;
    }
    out = it->get<std::string>();
    return true;
}

// Absent counts as false. A present value must be text, so a bare JSON true fails the answer just
// as "yes" does.
bool optionalTruth(const json& obj, const std::string& key, bool& out) {
    std::optional<std::string> text;
    if (!optionalText(obj, key, text)) {
        return false;
    }
    if (!text) {
        out = false;
        return true;
    }
    const auto v = MbProtocol::truthValue(*text);
    if (!v) {
        return false;
    }
    out = *v;
    return true;
}

// Empty parts are kept: "1..2" gives "1", "" and "2", and an empty text gives one empty part, so
// the result always has an element.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string cur;
    for (const char c : text) {
        if (c == sep) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    return parts;
}

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) {
        return {};
    }
    const auto e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// "1.2.10" passes; "1.2b", "1." and an empty text fail, since decimal() refuses letters and empty
// parts.
bool isVersion(const std::string& text) {
    const std::vector<std::string> parts = split(text, '.');
    return std::all_of(parts.begin(), parts.end(),
                       [](const std::string& part) { return MbProtocol::decimal(part).has_value(); });
}

} // namespace

std::optional<bool> MbProtocol::truthValue(const std::string& text) {
    std::string lower;
    for (const char c : text) {
        lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (lower == "true") {
        return true;
    }
    if (lower == "false") {
        return false;
    }
    return std::nullopt;
}

std::optional<long> MbProtocol::decimal(const std::string& text) {
    // Nine digits at most: 999999999 still fits a 32-bit long, so the sum below cannot overflow.
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    long v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        v = v * 10 + (c - '0');
    }
    return v;
}

// Elements are compared as numbers, first difference deciding: app "1.9" against server "1.10"
// needs an update because 9 < 10. Extra server elements are not looked at, so "1.2" against
// "1.2.1" gives false.
bool MbProtocol::needsUpdate(const std::string& appVersion, const std::string& serverVersion) {
    if (appVersion == serverVersion) {
        return false;
    }
    const auto app = split(appVersion, '.');
    const auto server = split(serverVersion, '.');
    for (std::size_t i = 0; i < app.size(); ++i) {
        // A shorter or unreadable server version gives no update rather than a guess.
        if (i >= server.size()) {
            return false;
        }
        const auto a = decimal(app[i]);
        const auto s = decimal(server[i]);
        if (!a || !s) {
            return false;
        }
        if (*a < *s) {
            return true;
        }
        if (*a > *s) {
            return false;
        }
    }
    return false;
}

std::size_t MbProtocol::characters(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text) {
        // UTF-8 continuation bytes have the form 10xxxxxx; counting the other bytes counts each
        // code point once, at its lead byte.
        if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) {
            ++n;
        }
    }
    return n;
}

// The difference is not wrapped round midnight: at 20:00 UTC with an offset of nine hours the
// local hour is 5 and the result is -15.
int MbProtocol::hourDifference(long long utcSeconds, int offsetSeconds) {
    constexpr long long day = 86400;
    // The second modulo keeps times before 1970 in range: -3600 becomes 82800, hour 23.
    auto hourOf = [](long long seconds) { return static_cast<int>(((seconds % day) + day) % day / 3600); };
    return hourOf(utcSeconds + offsetSeconds) - hourOf(utcSeconds);
}

std::optional<MbProtocol::CommonInfo> MbProtocol::readCommonInfo(const std::string& body) {
    const auto doc = readArrayOfObjects(body);
    if (!doc) {
        return std::nullopt;
    }
    CommonInfo info;
    for (const auto& e : *doc) {
        const auto kind = e.find("Kind");
        if (kind == e.end() || !kind->is_string()) {
            return std::nullopt;
        }
        const auto data = e.find("Data");
        const std::string k = kind->get<std::string>();
        // Other kinds are skipped before their Data is looked at, so a new kind with any Data does
        // not fail the answer.
        if (k != "iPadModel" && k != "iPhoneSize") {
            continue;
        }
        if (data == e.end() || !(data->is_string() || data->is_number())) {
            return std::nullopt;
        }
        // A number is taken as its JSON text. That serves a model; a size given as a number has no
        // comma and fails below.
        const std::string text = data->is_string() ? data->get<std::string>() : data->dump();
        if (k == "iPadModel") {
            info.iPadModels.push_back(text);
            continue;
        }
        const auto parts = split(text, ',');
        if (parts.size() != 2) {
            return std::nullopt;
        }
        // Trimming lets "640, 960" through, as decimal() would refuse the space before 960.
        const auto w = decimal(trimmed(parts[0]));
        const auto h = decimal(trimmed(parts[1]));
        if (!w || !h) {
            return std::nullopt;
        }
        info.iPhoneSizes.emplace_back(static_cast<float>(*w), static_cast<float>(*h));
    }
    return info;
}

std::optional<std::vector<MbProtocol::PropertyRow>> MbProtocol::readProperty(const std::string& body,
                                                                             const std::string& os) {
    const auto doc = readArrayOfObjects(body);
    if (!doc) {
        return std::nullopt;
    }
    std::vector<PropertyRow> rows;
    for (const auto& e : *doc) {
        PropertyRow row;
        std::optional<std::string> bundle;
        if (!optionalText(e, "Bundle", bundle)) {
            return std::nullopt;
        }
        row.serverWide = bundle && *bundle == "All";
        if (!optionalTruth(e, "Maintenance", row.maintenance)) {
            return std::nullopt;
        }
        // A server-wide row carries only the maintenance flag; its other fields are neither read
        // nor checked and keep their defaults.
        if (!row.serverWide) {
            if (!optionalText(e, os + "ID", row.appId) || !optionalText(e, os + "Ver", row.version) ||
                !optionalText(e, "ReviewVer", row.reviewVer) ||
                !optionalTruth(e, os + "Kesta", row.mobileAds) ||
                !optionalTruth(e, os + "KestaVideo", row.mobileAdsVideo)) {
                return std::nullopt;
            }
            // Only this version must be made of numbers; reviewVer is passed on as any text.
            if (row.version && !isVersion(*row.version)) {
                return std::nullopt;
            }
        }
        rows.push_back(row);
    }
    return rows;
}

std::optional<MbProtocol::Notification> MbProtocol::readNotification(const std::string& body, bool japanese) {
    const auto doc = readArrayOfObjects(body);
    if (!doc) {
        return std::nullopt;
    }
    Notification n;
    for (const auto& e : *doc) {
        std::optional<std::string> text;
        if (!optionalText(e, japanese ? "DiscriptJP" : "DiscriptEN", text)) {
            return std::nullopt;
        }
        // Each entry overwrites the one before. An entry without text gives an empty string, so a
        // missing text in the result means the list was empty.
        n.text = text.value_or(std::string());
        const auto link = e.find("LinkURL");
        // Null counts as no link here, though optionalText() would refuse it. An entry without a
        // link leaves the earlier one, so text and link can come from different entries.
        if (link != e.end() && !link->is_null()) {
            if (!link->is_string()) {
                return std::nullopt;
            }
            n.linkUrl = link->get<std::string>();
        }
    }
    return n;
}

} // namespace qb
