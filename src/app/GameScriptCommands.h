// The steps the game adds to the script language, and the whole language as --help lists it.
#pragma once

#include "platform/script/ScriptRunner.h"
#include "platform/script/ScriptStep.h"

#include <vector>

namespace qb {

// The steps the game adds to the script language: the board, the ad stand-ins and the screens' checks.
std::vector<ScriptRunner::AddedStep> gameScriptSteps();
// The whole language a script of the game may use, core steps first, as --help lists it.
std::vector<ScriptStep> allScriptSteps();

} // namespace qb
