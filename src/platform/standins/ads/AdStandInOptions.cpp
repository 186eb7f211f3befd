// Reading the ad stand-ins' options from JSON, naming every bad value and every unknown key.
#include "platform/standins/ads/AdStandInOptions.h"

#include <algorithm>

namespace qb {

// Reads the options key by key over their defaults and collects errors instead of stopping, so one
// call can report several. Small readers handle flags, texts and seconds, and the last loop
// reports each key of the object that none of them recorded. A new setting must therefore go
// through a reader or be recorded by hand, as "fill" is.
AdStandInOptions AdStandInOptions::fromJson(const nlohmann::json& doc, const std::string& where,
                                            std::vector<std::string>& errors) {
    AdStandInOptions o;
    if (doc.is_null()) {
        return o;
    }
    if (!doc.is_object()) {
        errors.push_back(where + ": expected a JSON object");
        return o;
    }
    // The keys this reads; any other is a misspelt setting, which would otherwise be dropped without a word.
    std::vector<std::string> known;
    auto flag = [&](const char* key, bool& v) {
        // Recorded even when absent or badly typed, so a bad value is not also reported as
        // unknown.
        known.emplace_back(key);
        if (!doc.contains(key)) {
            return;
        }
        // Relies on the contains() check above: operator[] on a const object is undefined for a
        // missing key.
        if (doc[key].is_boolean()) {
            v = doc[key].get<bool>();
        } else {
            errors.push_back(where + ": " + key + ": expected true or false");
        }
    };
    auto text = [&](const char* key, std::string& v) {
        known.emplace_back(key);
        if (!doc.contains(key)) {
            return;
        }
        if (doc[key].is_string()) {
            v = doc[key].get<std::string>();
        } else {
            errors.push_back(where + ": " + key + ": expected a text");
        }
    };
    auto seconds = [&](const char* key, float& v) {
        known.emplace_back(key);
        if (!doc.contains(key)) {
            return;
        }
        // The type test comes first because get<double>() throws on a text. Both ends are allowed:
        // 0 and 60 pass, while 60.5 keeps the default and adds an error.
        if (doc[key].is_number() && doc[key].get<double>() >= 0.0 && doc[key].get<double>() <= 60.0) {
            v = doc[key].get<float>();
        } else {
            errors.push_back(where + ": " + key + ": expected seconds from 0 to 60");
        }
    };
    flag("consentRequired", o.consentRequired);
    text("consentUpdateError", o.consentUpdateError);
    text("consentFormError", o.consentFormError);
    flag("adsPermitted", o.adsPermitted);
    known.emplace_back("fill");
    if (doc.contains("fill")) {
        const auto& f = doc["fill"];
        // Only these two exact texts count; a plain true is reported and leaves the default.
        if (f.is_string() && (f == "always" || f == "never")) {
            o.fill = f == "always";
        } else {
            errors.push_back(where + R"(: fill: expected "always" or "never")");
        }
    }
    seconds("initDelay", o.initDelay);
    seconds("loadDelay", o.loadDelay);
    flag("mediationInitCompletes", o.mediationInitCompletes);
    flag("bannerLoadFails", o.bannerLoadFails);
    flag("interstitialLoadFails", o.interstitialLoadFails);
    flag("interstitialShowFails", o.interstitialShowFails);
    flag("rewardedLoadFails", o.rewardedLoadFails);
    flag("rewardedShowFails", o.rewardedShowFails);
    seconds("rewardAfter", o.rewardAfter);
    flag("appOpenLoadFails", o.appOpenLoadFails);
    flag("appOpenShowFails", o.appOpenShowFails);
    // Must follow all the reads, when `known` is complete. A misspelt "loadDelays" is reported
    // here while loadDelay keeps its default.
    for (const auto& item : doc.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
            errors.push_back(where + ": " + item.key() + ": not an ad stand-in setting");
        }
    }
    return o;
}

} // namespace qb
