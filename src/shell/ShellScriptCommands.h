#pragma once

namespace qb {

class Engine;
class ScriptRunner;

// Script steps that read what the screens and the platform stand-ins hold:
//   expect-number PATH DIGITS      the digit slots under PATH (children in order, units first) read DIGITS,
//                                  hidden places left out; PATH is NAME[/CHILD...], "PATH/B*" keeps only
//                                  the children whose names begin with "B"
//   expect-shown PATH true|false   the object's image slot is drawn (active and enabled, with a picture)
//   expect-dealt-collected         "recClctCard" + face is 1 for exactly the faces of the last deal
//   expect-collected-count N       how many faces the collection holds
//   expect-music playing|silent    the main music plays at a volume above 0, or not
//   expect-shared FIELD TEXT       the last share: message, link or image (a relative path is taken from the
//                                  working folder; "none" for no image)
//   expect-shared-count N          how many shares the share sheet received
//   expect-file PATH true|false    whether the file exists (relative to the working folder)
//   expect-log-count TEXT N        log lines since the script started containing TEXT
void addShellScriptCommands(ScriptRunner& runner, Engine& engine);

} // namespace qb
