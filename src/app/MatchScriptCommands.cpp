// Finding the face-down cards and their faces, and turning two of them for a step.
#include "app/MatchScriptCommands.h"

#include "match/CardMng.h"
#include "platform/core/Engine.h"
#include "platform/script/ScriptRunner.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace qb {

namespace {

// Lets a script turn two cards by what is on their faces instead of by position. The face-down
// cards are gathered depth-first from the scene, tapTwo picks the first two that match or differ
// as asked, and they are turned by direct taps or, through keyTo, by key presses. An empty string
// means success; any other text says what was wanted and what was found, and goes back to the
// script runner.
void collectFaceDown(const SceneObject& obj, std::vector<CardMng*>& out) {
    // An inactive object hides its whole subtree, so cards below it are not collected either.
    if (!obj.activeSelf()) {
        return;
    }
    // A card without an enabled collider is left out even when it is face down.
    if (auto* card = obj.getComponent<CardMng>();
        card != nullptr && !card->faceUp() && obj.collider && obj.collider->enabled) {
        out.push_back(card);
    }
    for (const auto& child : obj.children()) {
        collectFaceDown(*child, out);
    }
}

// A card's number is its face: the deal hands each card its entry of the deck.
int faceOf(const CardMng& card) {
    return card.No;
}

// Moves the focus onto `target` with the arrow keys, as a player reading the board would, and taps it
// with Return.
std::string keyTo(ScriptRunner& runner, Engine& engine, const SceneObject& target) {
    FocusNavigator& nav = engine.navigator();
    if (!nav.ringShown()) {
        engine.keyDown(Key::Right); // the first key only shows the ring
        runner.frame();
    }
    // Bounds the walk, so a target that the arrows never reach ends in a failure message instead
    // of an endless loop.
    constexpr int mostKeys = 64;
    for (int i = 0; i < mostKeys && nav.focused() != &target; ++i) {
        // Read again for every key, because the frame just run may have changed the list.
        const std::vector<FocusItem> items = nav.items();
        const auto find = [&](const SceneObject* o) {
            return std::find_if(items.begin(), items.end(),
                                [&](const FocusItem& it) { return it.object == o; });
        };
        const auto to = find(&target);
        const auto at = find(nav.focused());
        // With nothing focused, the second lookup finds no item either, so that case ends here
        // too.
        if (to == items.end() || at == items.end()) {
            return "the focus able to reach " + target.name +
                   " / it is not among the focused screen's objects";
        }
        // The row is settled first and overrides the sideways choice. From row 0 to a target in
        // row 2 the key is Down until the rows match; only then does the x position choose Left or
        // Right.
        Key key = to->rect.x < at->rect.x ? Key::Left : Key::Right;
        if (to->row != at->row) {
            key = to->row < at->row ? Key::Up : Key::Down;
        }
        engine.keyDown(key);
        runner.frame();
    }
    if (nav.focused() != &target) {
        return "the focus on " + target.name + " after arrow keys / on " +
               (nav.focused() != nullptr ? nav.focused()->name : std::string("nothing"));
    }
    engine.keyDown(Key::Activate);
    runner.frame();
    return {};
}

std::string tapTwo(ScriptRunner& runner, Engine& engine, bool samePair, bool withKeys = false) {
    std::vector<CardMng*> cards;
    collectFaceDown(engine.scene().root(), cards);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        for (std::size_t j = i + 1; j < cards.size(); ++j) {
            // Skips pairs of the wrong kind. With samePair true, faces 3 and 3 pass while 3 and 5
            // are skipped; with samePair false it is the other way round.
            if ((faceOf(*cards[i]) == faceOf(*cards[j])) != samePair) {
                continue;
            }
            if (withKeys) {
                const std::string first = keyTo(runner, engine, cards[i]->gameObject());
                // The second card is tried only if the first was turned; otherwise the first
                // failure is the step's result.
                return first.empty() ? keyTo(runner, engine, cards[j]->gameObject()) : first;
            }
            const std::string first = runner.tapObject(cards[i]->gameObject());
            if (!first.empty()) {
                return first;
            }
            return runner.tapObject(cards[j]->gameObject());
        }
    }
    // Reached when no two collected cards fit, which includes a board with fewer than two
    // face-down cards.
    return std::string(samePair ? "two face-down cards that pair" : "two face-down cards that differ") +
           " / none on the board";
}

} // namespace

// The four steps share tapTwo and differ only in its two switches: whether the faces must match,
// and whether keys replace taps.
const std::vector<ScriptRunner::AddedStep>& matchScriptSteps() {
    static const std::vector<ScriptRunner::AddedStep> steps{
        {{"tap-pair", "", "turn two face-down cards that pair"},
         [](ScriptRunner& runner) -> ScriptRunner::Command {
             return [&runner](const std::vector<std::string>& /*args*/) {
                 return tapTwo(runner, runner.engine(), true);
             };
         }},
        {{"tap-miss", "", "turn two face-down cards that differ"},
         [](ScriptRunner& runner) -> ScriptRunner::Command {
             return [&runner](const std::vector<std::string>& /*args*/) {
                 return tapTwo(runner, runner.engine(), false);
             };
         }},
        {{"key-pair", "", "turn two face-down cards that pair with the arrow keys and Return alone"},
         [](ScriptRunner& runner) -> ScriptRunner::Command {
             return [&runner](const std::vector<std::string>& /*args*/) {
                 return tapTwo(runner, runner.engine(), true, true);
             };
         }},
        {{"key-miss", "", "turn two face-down cards that differ with the arrow keys and Return alone"},
         [](ScriptRunner& runner) -> ScriptRunner::Command {
             return [&runner](const std::vector<std::string>& /*args*/) {
                 return tapTwo(runner, runner.engine(), false, true);
             };
         }},
    };
    return steps;
}

} // namespace qb
