// Script steps that work the ad stand-ins: an interstitial, the rewarded video and the ads' local clock.
#pragma once

#include "platform/script/ScriptRunner.h"

#include <vector>

namespace qb {

// Script steps for the ad stand-ins: "ad-interstitial" asks for an interstitial as a result screen does,
// "ad-rewarded" shows the rewarded video, "ad-clock HOURS" moves the ads' local clock on.
const std::vector<ScriptRunner::AddedStep>& adScriptSteps();

} // namespace qb
