// A card's tap, and its flips face up and back.
#include "match/CardMng.h"

#include "match/CardFaceName.h"
#include "match/GmMng.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldBinder.h"
#include "platform/core/Tween.h"
#include "platform/services/SettingsStore.h"
#include "shell/CmnMng.h"
#include "shell/DataMng.h"

namespace qb {

// Runs one card through its flips and hands each attempt to GmMng. A tap enters the card in
// GmMng's shared OpenNo and OpenObj, then tweens chained by onComplete narrow it to nothing, swap
// the picture and widen it again. The second card's last step calls OpenCtr, which on a miss calls
// ReturnOver on both cards for the same trip backwards. CmnMng::processFlag locks taps from the
// second tap on.
void CardMng::fields(FieldBinder& b) {
    b.field("No", No);
    b.field("gmMng", gmMng);
    b.field("t", t);
}

void CardMng::awake() {
    sr = gameObject().image.get();
    // The picture shown at awake is taken as the card's back; faceUp compares against it and
    // ReturnOverRoute restores it.
    sp = sr != nullptr ? sr->image : nullptr;
    se = gameObject().audio.get();
}

void CardMng::setCollider(bool on) {
    if (gameObject().collider) {
        gameObject().collider->enabled = on;
    }
}

bool CardMng::faceUp() const {
    return sr != nullptr && sr->image != sp;
}

std::string CardMng::focusLabel(bool japanese) const {
    // Its place on the board, counted from 1 in reading order: "Card02" is card 3.
    const std::string& name = gameObject().name;
    const auto digits = name.find_last_not_of("0123456789") + 1;
    // A name that doesn't end in digits gives place 0.
    const int place = digits < name.size() ? std::stoi(name.substr(digits)) + 1 : 0;
    std::string label = (japanese ? "カード " : "card ") + std::to_string(place) + ", ";
    if (!faceUp()) {
        return label + (japanese ? "うら" : "face down");
    }
    label += CardFaceName::of(No, japanese);
    // After a match OpenObj still holds the pair, so OpenCnt has to be tested too. After a miss
    // OpenObj is already cleared while the faces still show, which is what turningBack_ covers.
    const bool open = GmMng::OpenCnt > 0 && (GmMng::OpenObj[0] == this || GmMng::OpenObj[1] == this);
    if (!open && !turningBack_) {
        label += japanese ? ", ペア!" : ", pair!";
    }
    return label;
}

void CardMng::onTap() {
    if (CmnMng::processFlag) {
        return;
    }
    // The turn change of the two-sided mode can release the lock while the next attempt's two cards are still
    // turning; a third card then has no place in OpenNo/OpenObj.
    if (GmMng::OpenCnt >= 2) {
        return;
    }
    // With its collider off, a card can't be tapped twice and matched with itself. ReturnOverEnd
    // switches it on again; a found card stays off.
    setCollider(false);
    if (GmMng::OpenCnt == 1) {
        CmnMng::processFlag = true;
    }
    TurnOver();
}

void CardMng::TurnOver() {
    // OpenCnt is the slot index here and is raised afterwards, so it must be 0 or 1 on entry, as
    // onTap ensures.
    GmMng::OpenNo[static_cast<std::size_t>(GmMng::OpenCnt)] = No;
    GmMng::OpenObj[static_cast<std::size_t>(GmMng::OpenCnt)] = this;
    ++GmMng::OpenCnt;
    if (se != nullptr) {
        se->play();
    }
    TweenSpec s = TweenSpec::scaleX(&gameObject(), 0.0F, t);
    s.onComplete = [this] { TurnOverRoute(); };
    startTween(s);
}

void CardMng::TurnOverRoute() {
    if (sr != nullptr && No >= 0 && static_cast<std::size_t>(No) < DataMng::clctCards.size()) {
        sr->image = DataMng::clctCards[static_cast<std::size_t>(No)];
        engine().announcer().say(CardFaceName::of(No, engine().japanese()));
    }
    TweenSpec s = TweenSpec::scaleX(&gameObject(), 1.0F, t);
    s.onComplete = [this] { TurnOverEnd(); };
    startTween(s);
}

void CardMng::TurnOverEnd() {
    // If the second card is tapped while the first is still turning, both end with OpenCnt at 2;
    // the slot test lets the second alone start the judging.
    if (GmMng::OpenCnt == 2 && GmMng::OpenObj[1] == this && gmMng != nullptr) {
        gmMng->OpenCtr();
    }
}

void CardMng::ReturnOver() {
    turningBack_ = true;
    TweenSpec s = TweenSpec::scaleX(&gameObject(), 0.0F, 0.3F);
    // The faces stay readable for 1 second; with two 0.3 second halves the card is back after 1.6
    // seconds.
    s.delay = 1.0F;
    s.onComplete = [this] { ReturnOverRoute(); };
    startTween(s);
}

void CardMng::ReturnOverRoute() {
    if (sr != nullptr) {
        sr->image = sp;
    }
    turningBack_ = false;
    if (engine().settings().getInt("setBgmFlag") == 0 && se != nullptr) {
        se->play();
    }
    TweenSpec s = TweenSpec::scaleX(&gameObject(), 1.0F, 0.3F);
    s.onComplete = [this] { ReturnOverEnd(); };
    startTween(s);
}

void CardMng::ReturnOverEnd() {
    setCollider(true);
    CmnMng::processFlag = false;
}

} // namespace qb
