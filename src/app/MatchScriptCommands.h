// Script steps that play the board by its deal: two cards of equal faces, or two of different ones.
#pragma once

#include "platform/script/ScriptRunner.h"

#include <vector>

namespace qb {

// Script steps that play the board: `tap-pair` turns two face-down cards with equal faces, `tap-miss` two
// with different faces. They read the deal, so scripts can play a match without knowing the seed's board.
const std::vector<ScriptRunner::AddedStep>& matchScriptSteps();

} // namespace qb
