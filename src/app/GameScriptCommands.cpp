// The board's, the ads', the screens' and the pacing script steps, gathered after the core ones.
#include "app/GameScriptCommands.h"

#include "app/AdScriptCommands.h"
#include "app/MatchScriptCommands.h"
#include "app/ShellScriptCommands.h"
#include "platform/script/PacingScriptSteps.h"

namespace qb {

std::vector<ScriptRunner::AddedStep> gameScriptSteps() {
    std::vector<ScriptRunner::AddedStep> steps;
    for (const auto* part :
         {&matchScriptSteps(), &adScriptSteps(), &shellScriptSteps(), &pacingScriptSteps()}) {
        steps.insert(steps.end(), part->begin(), part->end());
    }
    return steps;
}

std::vector<ScriptStep> allScriptSteps() {
    std::vector<ScriptStep> steps = ScriptRunner::coreSteps();
    for (const auto& added : gameScriptSteps()) {
        steps.push_back(added.step);
    }
    return steps;
}

} // namespace qb
