// Finding the face-down cards and their faces, and turning two of them for a step.
#include "app/MatchScriptCommands.h"

#include "match/CardMng.h"
#include "platform/core/Engine.h"
#include "platform/script/ScriptRunner.h"

#include <cstddef>
#include <string>
#include <vector>

namespace qb {

namespace {

void collectFaceDown(const SceneObject& obj, std::vector<CardMng*>& out) {
    if (!obj.activeSelf()) {
        return;
    }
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

std::string tapTwo(ScriptRunner& runner, Engine& engine, bool samePair) {
    std::vector<CardMng*> cards;
    collectFaceDown(engine.scene().root(), cards);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        for (std::size_t j = i + 1; j < cards.size(); ++j) {
            if ((faceOf(*cards[i]) == faceOf(*cards[j])) != samePair) {
                continue;
            }
            const std::string first = runner.tapObject(cards[i]->gameObject());
            if (!first.empty()) {
                return first;
            }
            return runner.tapObject(cards[j]->gameObject());
        }
    }
    return std::string(samePair ? "two face-down cards that pair" : "two face-down cards that differ") +
           " / none on the board";
}

} // namespace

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
    };
    return steps;
}

} // namespace qb
