// Script steps that read what the screens and the platform stand-ins hold.
#pragma once

#include "platform/script/ScriptRunner.h"

#include <vector>

namespace qb {

// Script steps that read what the screens and the platform stand-ins hold: digit slots, drawn pictures, the
// collection, the music, the share sheet, files and counted log lines. PATH is NAME[/CHILD...]: the
// front-most active NAME, then children by name below it; for expect-number "PATH/B*" keeps only the
// slots whose names begin with "B", and the slots read units first, hidden places left out.
const std::vector<ScriptRunner::AddedStep>& shellScriptSteps();

} // namespace qb
