// The screens' script steps: digits off their slots, pictures, collection, music, shares, files, log lines.
#include "app/ShellScriptCommands.h"

#include "match/GmMng.h"
#include "platform/core/AudioPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/script/ScriptRunner.h"
#include "platform/services/SettingsStore.h"
#include "platform/standins/DesktopShareSheet.h"
#include "shell/DataMng.h"
#include "shell/UiMng.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace qb {

namespace {

namespace fs = std::filesystem;

// Builds the script steps that check the screens, settings, music, shares, files and log. Each
// factory returns a command that yields an empty string when its check holds, else the wanted
// state, a slash and the found one. Object checks go through resolve() to find the object and
// drawn() to decide whether its picture counts. State is read when a command runs, not when it is
// made; the log count is the exception in that its capture starts in the factory.
// shellScriptSteps() pairs the factories with their names, arguments and help text.
std::string joined(const std::vector<std::string>& args, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to && i < args.size(); ++i) {
        if (!out.empty()) {
            out += ' ';
        }
        out += args[i];
    }
    return out;
}

// NAME[/CHILD...]: the front-most active NAME, then children by name below it.
SceneObject* resolve(Engine& engine, const std::string& path) {
    std::size_t start = 0;
    std::size_t slash = path.find('/');
    // A path without a slash leaves `slash` at npos, so substr() takes the whole text and the loop
    // is skipped.
    SceneObject* obj = engine.scene().findActive(path.substr(0, slash));
    // For "A/B/C" the passes look up "B" below A and then "C" below B. A missing child ends the
    // walk with null, which the callers take as not found.
    while (obj != nullptr && slash != std::string::npos) {
        start = slash + 1;
        slash = path.find('/', start);
        obj = obj->findDescendant(
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    }
    return obj;
}

// The digit a picture stands for in any of the digit sets, or -1.
int digitOf(const Image* image) {
    // The place of the picture in its set is the digit, so the sets must be ordered from 0 up.
    // Pictures are matched by address, not by content.
    for (const auto* set : {&UiMng::bestNums, &UiMng::gameNums, &UiMng::rsltNums}) {
        const auto it = std::find(set->begin(), set->end(), image);
        if (it != set->end()) {
            return static_cast<int>(it - set->begin());
        }
    }
    return -1;
}

// Says nothing about position, transparency or covering objects: an object off the screen still
// counts as drawn here.
bool drawn(const SceneObject& obj) {
    return obj.activeInHierarchy() && obj.image && obj.image->enabled && obj.image->image != nullptr;
}

// Goes through the direct children in order, units first, so drawn slots holding 5, 2 and 1 read
// "125". A slot that is not drawn adds nothing, not even a gap, and the result is empty when no
// slot is drawn.
std::string readDigits(const SceneObject& holder, const std::string& prefix) {
    std::string out;
    for (const auto& child : holder.children()) {
        // An empty prefix matches any name, so a plain path reads all of the holder's picture
        // slots.
        if (!child->image || child->name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        if (!drawn(*child)) {
            continue;
        }
        // A drawn picture outside the digit sets becomes '?', which keeps its place visible in the
        // failure text.
        const int d = digitOf(child->image->image);
        // Entry 0 is the units place, so each place goes in front.
        out.insert(out.begin(), d < 0 ? '?' : static_cast<char>('0' + d));
    }
    return out;
}

// An empty path stays empty because it stands for "no picture" in expectShared; joined to the
// folder it would name the folder itself. The result is not normalised, and expectShared compares
// it as text.
std::string fromWorkingFolder(const std::string& path) {
    if (path.empty() || fs::path(path).is_absolute()) {
        return path;
    }
    std::error_code ec;
    return (fs::current_path(ec) / path).string();
}

// Null both when the engine has no share sheet and when the host provides another kind, since a
// dynamic_cast of null is null.
const DesktopShareSheet* desktopSheet(Engine& engine) {
    return dynamic_cast<const DesktopShareSheet*>(engine.service<ShareSheet>());
}

using Args = std::vector<std::string>;
using Command = ScriptRunner::Command;

// The command keeps a reference to the runner's engine, so the engine must outlive it. The other
// factories that capture the engine rely on the same.
Command expectNumber(ScriptRunner& runner) {
    return [&engine = runner.engine()](const Args& args) {
        // "HOLDER/S*": only the slots whose names begin with "S", for places that share a holder.
        std::string path = args[0];
        std::string prefix;
        const std::size_t slash = path.rfind('/');
        if (slash != std::string::npos && path.back() == '*') {
            // For "Bar/B*" the slash is at 3 and the size is 6, so one character from index 4 is
            // kept: "B". The two taken off are the slash and the star.
            prefix = path.substr(slash + 1, path.size() - slash - 2);
            path = path.substr(0, slash);
        }
        const SceneObject* holder = resolve(engine, path);
        if (holder == nullptr) {
            return "an active \"" + path + "\" / none";
        }
        // Compared as text, so leading zeros count: "07" does not match a display of "7".
        const std::string found = readDigits(*holder, prefix);
        return found == args[1] ? std::string() : args[0] + " showing " + args[1] + " / " + found;
    };
}

// A path that leads to no active object counts as hidden, so `false` passes for it too. An
// argument other than "true" is read as false.
Command expectShown(ScriptRunner& runner) {
    return [&engine = runner.engine()](const Args& args) {
        const bool want = args[1] == "true";
        const SceneObject* obj = resolve(engine, args[0]);
        const bool found = obj != nullptr && drawn(*obj);
        return want == found ? std::string()
                             : "\"" + args[0] + "\" " + (want ? "shown" : "hidden") + " / " +
                                   (found ? "shown" : "hidden");
    };
}

// Checks both directions: dealt faces must be stored as 1 and the others as 0. It therefore suits
// a collection that was empty before the deal, as a face kept from an earlier match would fail.
Command expectDealtCollected(ScriptRunner& runner) {
    return [&engine = runner.engine()](const Args& /*args*/) {
        // Without a deal, an empty collection would pass unnoticed, so this case is reported by
        // itself.
        if (GmMng::CardBox.empty()) {
            return std::string("a deal / none");
        }
        const SettingsStore& store = engine.settings();
        const int faces = static_cast<int>(DataMng::clctCards.size());
        for (int face = 0; face < faces; ++face) {
            const bool dealt =
                std::find(GmMng::CardBox.begin(), GmMng::CardBox.end(), face) != GmMng::CardBox.end();
            const std::string key = "recClctCard" + std::to_string(face);
            const long long found = store.getInt(key);
            if (found != (dealt ? 1 : 0)) {
                return key + " = " + (dealt ? "1 (dealt)" : "0 (not dealt)") + " / " + std::to_string(found);
            }
        }
        return std::string();
    };
}

// Counts a face only when its stored value is exactly 1. An argument that is no number is read as
// 0 by strtol.
Command expectCollectedCount(ScriptRunner& runner) {
    return [&engine = runner.engine()](const Args& args) {
        const long want = std::strtol(args[0].c_str(), nullptr, 10);
        long found = 0;
        const int faces = static_cast<int>(DataMng::clctCards.size());
        for (int face = 0; face < faces; ++face) {
            found += engine.settings().getInt("recClctCard" + std::to_string(face)) == 1 ? 1 : 0;
        }
        return found == want ? std::string() : args[0] + " faces collected / " + std::to_string(found);
    };
}

// "silent" covers a missing player, a stopped one and one turned down to zero volume.
Command expectMusic(ScriptRunner& /*runner*/) {
    return [](const Args& args) {
        const AudioPlayer* bgm = DataMng::mainBgm;
        const bool playing = bgm != nullptr && bgm->isPlaying() && bgm->volume() > 0.0F;
        return (args[0] == "playing") == playing
                   ? std::string()
                   : "music " + args[0] + " / " + (playing ? "playing" : "silent");
    };
}

Command expectShared(ScriptRunner& runner) {
    return [&engine = runner.engine()](const Args& args) {
        const DesktopShareSheet* sheet = desktopSheet(engine);
        if (sheet == nullptr) {
            return std::string("the desktop share sheet / none");
        }
        if (sheet->shared.empty()) {
            return std::string("a share / none");
        }
        // Only the newest share is compared; earlier ones matter to expect-shared-count alone.
        const DesktopShareSheet::Shared& last = sheet->shared.back();
        // The words after the first are put back together with single spaces, so a message of
        // several words can be written as it is.
        std::string wanted = joined(args, 1, args.size());
        std::string found;
        if (args[0] == "message") {
            found = last.message;
        } else if (args[0] == "link") {
            found = last.link;
        } else {
            wanted = wanted == "none" ? std::string() : fromWorkingFolder(wanted);
            found = last.imagePath;
        }
        return found == wanted ? std::string() : args[0] + " \"" + wanted + "\" / \"" + found + "\"";
    };
}

// Without a desktop sheet the count is 0, so expecting 0 passes there, whereas expect-shared
// fails.
Command expectSharedCount(ScriptRunner& runner) {
    return [&engine = runner.engine()](const Args& args) {
        const DesktopShareSheet* sheet = desktopSheet(engine);
        const long want = std::strtol(args[0].c_str(), nullptr, 10);
        const long found = sheet == nullptr ? 0 : static_cast<long>(sheet->shared.size());
        return found == want ? std::string() : args[0] + " shares / " + std::to_string(found);
    };
}

// A folder at that path also counts as present, and a lookup that fails counts as absent instead
// of throwing.
Command expectFile(ScriptRunner& /*runner*/) {
    return [](const Args& args) {
        const bool want = args[1] == "true";
        std::error_code ec;
        const bool found = fs::exists(fromWorkingFolder(args[0]), ec);
        return want == found
                   ? std::string()
                   : args[0] + (want ? " present" : " absent") + " / " + (found ? "present" : "absent");
    };
}

Command expectLogCount(ScriptRunner& /*runner*/) {
    // Counts start when the steps are added, just before the script runs; start-up lines are left to
    // expect-log.
    return [log = std::make_shared<LogCapture>()](const Args& args) {
        // The last argument is the number and those before it are the text: `saved game 2` wants
        // two lines with "saved game". At least one argument must be there for back() to be valid.
        const long want = std::strtol(args.back().c_str(), nullptr, 10);
        const std::string text = joined(args, 0, args.size() - 1);
        const int found = log->count(text);
        return found == want ? std::string()
                             : args.back() + " lines containing \"" + text + "\" / " + std::to_string(found);
    };
}

} // namespace

const std::vector<ScriptRunner::AddedStep>& shellScriptSteps() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The table holds the factories themselves; no command, and so no log capture, is made
    // here.
    static const std::vector<ScriptRunner::AddedStep> steps{
        {{"expect-number", "PATH DIGITS", "the digit slots under PATH read DIGITS (hidden places left out)"},
         expectNumber},
        {{"expect-shown", "PATH true|false", "whether the object's picture is drawn"}, expectShown},
        {{"expect-dealt-collected", "", "the collection holds exactly the faces of the last deal"},
         expectDealtCollected},
        {{"expect-collected-count", "N", "how many faces the collection holds"}, expectCollectedCount},
        {{"expect-music", "playing|silent", "whether the main music is heard"}, expectMusic},
        {{"expect-shared", "message|link|image TEXT...", "a part of the last share (image none: no picture)"},
         expectShared},
        {{"expect-shared-count", "N", "how many shares the share sheet received"}, expectSharedCount},
        {{"expect-file", "PATH true|false", "whether the file exists (from the working folder)"}, expectFile},
        {{"expect-log-count", "TEXT... N", "log lines since the script started that contain TEXT"},
         expectLogCount},
    };
    return steps;
}

} // namespace qb
