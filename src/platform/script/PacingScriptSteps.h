// Script steps that check how often a window draws and what it shows.
#pragma once

#include "platform/script/ScriptRunner.h"

#include <vector>

namespace qb {

// Script steps that check what a window shows and how often it draws: the frames drawn over a wait, and
// the picture last drawn against a fresh drawing of the scene or a screenshot file. They mean most in a
// run paced as the window is (--pace host), where a frame is drawn only when something is due.
const std::vector<ScriptRunner::AddedStep>& pacingScriptSteps();

} // namespace qb
