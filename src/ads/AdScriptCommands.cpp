/*
 * Adds three script commands that drive the ad code. A command answers with an empty string when
 * it worked, or with what it needed and what it found, split by a slash. The two show commands go
 * through a manager's mng pointer and then run one frame; the clock command uses the engine's SDK
 * service. The lambdas hold references, so the runner and engine must outlive the commands.
 */
#include "ads/AdScriptCommands.h"

#include "ads/MediationAdMng.h"
#include "platform/Engine.h"
#include "platform/ScriptRunner.h"
#include "platform/ads/DesktopMobileAds.h"
#include "shell/CmnMng.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace qb {

void addAdScriptCommands(ScriptRunner& runner, Engine& engine) {
    runner.addCommand("ad-interstitial", [&runner](const std::vector<std::string>& /*args*/) {
        if (CmnMng::mng == nullptr) {
            return std::string("a common manager / none");
        }
        CmnMng::mng->ShowInterstitial();
        runner.frame();
        return std::string();
    });
    runner.addCommand("ad-rewarded", [&runner](const std::vector<std::string>& /*args*/) {
        if (MediationAdMng::mng == nullptr) {
            return std::string("a mediation ad manager / none");
        }
        MediationAdMng::mng->ShowRewardedVideo();
        runner.frame();
        return std::string();
    });
    runner.addCommand("ad-clock", [&engine](const std::vector<std::string>& args) {
        // The cast gives null both for no SDK service and for one of another type.
        auto* ads = dynamic_cast<DesktopMobileAds*>(engine.service<MobileAdsSdk>());
        if (ads == nullptr) {
            return std::string("the desktop mobile-ads stand-in / none");
        }
        char* end = nullptr;
        const double hours = args.empty() ? 0.0 : std::strtod(args[0].c_str(), &end);
        // The whole word must be read as a number: "1.5" moves the clock 5400 seconds, while "2h"
        // stops at the h and is refused.
        if (args.empty() || end == nullptr || *end != '\0' || hours < 0.0) {
            return std::string("hours as a number / ") + (args.empty() ? "nothing" : args[0]);
        }
        ads->advanceClock(hours * 3600.0);
        return std::string();
    });
}

} // namespace qb
