#pragma once

namespace qb {

class Engine;
class ScriptRunner;

// Script steps that play the board: `tap-pair` turns two face-down cards with equal faces, `tap-miss` two
// with different faces. They read the deal, so scripts can play a match without knowing the seed's board.
void addMatchScriptCommands(ScriptRunner& runner, Engine& engine);

} // namespace qb
