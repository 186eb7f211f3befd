// The ad script steps' commands, which reach the ad managers and the mobile-ads stand-in.
#include "app/AdScriptCommands.h"

#include "ads/MediationAdMng.h"
#include "platform/core/Engine.h"
#include "platform/script/ScriptRunner.h"
#include "platform/standins/ads/DesktopMobileAds.h"
#include "shell/CmnMng.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace qb {

// Builds the table of ad steps once and hands out the same one on each call. Every entry pairs a
// step's help text with a factory that binds a command to the given runner, which must outlive the
// command. A command returns an empty string on success, or "what was wanted / what was found" on
// failure. The two show steps also run a frame, so the game moves on before the next step.
const std::vector<ScriptRunner::AddedStep>& adScriptSteps() {
    static const std::vector<ScriptRunner::AddedStep> steps{
        {{"ad-interstitial", "", "ask for an interstitial, as a result screen does"},
         [](ScriptRunner& runner) -> ScriptRunner::Command {
             return [&runner](const std::vector<std::string>& /*args*/) {
                 if (CmnMng::mng == nullptr) {
                     return std::string("a common manager / none");
                 }
                 CmnMng::mng->ShowInterstitial();
                 runner.frame();
                 return std::string();
             };
         }},
        {{"ad-rewarded", "", "show the rewarded video"},
         [](ScriptRunner& runner) -> ScriptRunner::Command {
             return [&runner](const std::vector<std::string>& /*args*/) {
                 if (MediationAdMng::mng == nullptr) {
                     return std::string("a mediation ad manager / none");
                 }
                 MediationAdMng::mng->ShowRewardedVideo();
                 runner.frame();
                 return std::string();
             };
         }},
        {{"ad-clock", "HOURS", "move the ads' local clock on (held ads age)"},
         [](ScriptRunner& runner) -> ScriptRunner::Command {
             return [&engine = runner.engine()](const std::vector<std::string>& args) {
                 auto* ads = dynamic_cast<DesktopMobileAds*>(engine.service<MobileAdsSdk>());
                 if (ads == nullptr) {
                     return std::string("the desktop mobile-ads stand-in / none");
                 }
                 // Hours become seconds: "5" moves the clock by 18000, past the 14400 of
                 // AppOpenAdMng's TIMEOUT. Text that is not a number counts as 0 and leaves the
                 // clock where it is.
                 ads->advanceClock(std::strtod(args[0].c_str(), nullptr) * 3600.0);
                 return std::string();
             };
         }},
    };
    return steps;
}

} // namespace qb
