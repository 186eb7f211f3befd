/*
 * Turns a card over with two chained tweens: the first narrows it to zero width and its completion
 * starts the second, which widens it again. The turning flag is set before the first and cleared
 * when the second completes.
 */
#include "platform/DemoCard.h"

#include "platform/FieldBinder.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Tween.h"

namespace qb {

void DemoCard::fields(FieldBinder& b) { b.field("face", face); }

void DemoCard::onTap() {
    // A tap during the turn is ignored, so the card never ends up half-turned.
    if (turning_ || face == nullptr) {
        return;
    }
    turning_ = true;
    SceneObject* card = &gameObject();
    const float width = card->localScale.x;
    TweenSpec narrow = TweenSpec::scaleX(card, 0.0F, halfTurnSeconds);
    // The face is switched at zero width, where the change can't be seen.
    narrow.onComplete = [this, card, width] {
        face->setActive(!face->activeSelf());
        if (card->audio) {
            card->audio->play();
        }
        Log::info("Demo card " + card->name + " shows its " + (face->activeSelf() ? "face" : "back"));
        TweenSpec widen = TweenSpec::scaleX(card, width, halfTurnSeconds);
        widen.onComplete = [this] { turning_ = false; };
        startTween(widen);
    };
    startTween(narrow);
}

} // namespace qb
