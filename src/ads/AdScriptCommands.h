#pragma once

namespace qb {

class Engine;
class ScriptRunner;

// Script steps for the ad stand-ins: "ad-interstitial" asks for an interstitial as a result screen does,
// "ad-rewarded" shows the rewarded video, "ad-clock HOURS" moves the ads' local clock on.
void addAdScriptCommands(ScriptRunner& runner, Engine& engine);

} // namespace qb
