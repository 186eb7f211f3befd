// How the desktop ad stand-ins behave, so that every path can be seen in the window and scripted in tests.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace qb {

// How the desktop ad stand-ins behave, so every path can be seen in the window and scripted in tests.
// By default consent is not required and ads fill.
struct AdStandInOptions {
    // Consent service.
    bool consentRequired = false;
    std::string consentUpdateError; // non-empty: the update fails with this text
    std::string consentFormError;   // non-empty: the form fails with this text
    bool adsPermitted = true;       // the answer when no form is shown (declining the form always refuses)

    // Both SDKs.
    bool fill = true;
    float initDelay = 0.5F;
    float loadDelay = 0.3F;

    // Mediation SDK.
    bool mediationInitCompletes = true;
    bool bannerLoadFails = false;
    bool interstitialLoadFails = false;
    bool interstitialShowFails = false;
    bool rewardedLoadFails = false;
    bool rewardedShowFails = false;
    float rewardAfter = 1.0F; // seconds on screen before the rewarded video grants its reward

    // Mobile-ads SDK.
    bool appOpenLoadFails = false;
    bool appOpenShowFails = false;

    // Reads the keys present in `doc`; wrong kinds become "where: key: what" in `errors`.
    static AdStandInOptions fromJson(const nlohmann::json& doc, const std::string& where,
                                     std::vector<std::string>& errors);
};

} // namespace qb
