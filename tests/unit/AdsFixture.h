#pragma once

#include "GameFixture.h"

#include "ads/AppOpenAdMng.h"
#include "ads/MediationAdMng.h"
#include "platform/standins/ads/DesktopMediationSdk.h"
#include "platform/standins/ads/DesktopMobileAds.h"
#include "shell/AppConfig.h"
#include "shell/CmnMng.h"
#include "shell/DataMng.h"

#include <algorithm>
#include <memory>
#include <string>

namespace qb::test {

// The app with both ad SDK stand-ins installed and scripted. The ad start-up is entered where the
// publisher service hands over (AdSetting), so these tests do not depend on its server.
class AdsFixture : public GameFixture {
  protected:
    void startWith(const AdStandInOptions& options) {
        makeEngine();
        mediation = std::make_shared<DesktopMediationSdk>(options);
        mobile = std::make_shared<DesktopMobileAds>(options);
        engine->provide<MediationSdk>(mediation);
        engine->provide<MobileAdsSdk>(mobile);
        ASSERT_NE(engine->instantiate("Main"), nullptr);
        frames(2);
    }
    // Start-up up to the steady state: consent, both SDKs, banner and first interstitial.
    void startAds(const AdStandInOptions& options) {
        startWith(options);
        DataMng::mng->AdSetting();
        step(2.0);
    }
    [[nodiscard]] long lineOf(const std::string& text) const {
        const auto& lines = log.lines();
        const auto it = std::find_if(lines.begin(), lines.end(),
                                     [&](const std::string& l) { return l.find(text) != std::string::npos; });
        return it == lines.end() ? -1 : static_cast<long>(it - lines.begin());
    }
    [[nodiscard]] int callCount(const std::vector<std::string>& calls, const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    [[nodiscard]] bool called(const std::vector<std::string>& calls, const std::string& call) const {
        return callCount(calls, call) > 0;
    }

    std::shared_ptr<DesktopMediationSdk> mediation;
    std::shared_ptr<DesktopMobileAds> mobile;
};

} // namespace qb::test
