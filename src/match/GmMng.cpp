// Dealing the board, judging each two turned cards, the turns, the clock and the clear.
#include "match/GmMng.h"

#include "match/BoardFit.h"
#include "match/CardMng.h"
#include "match/Functions.h"
#include "match/MarkSpot.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldBinder.h"
#include "platform/core/Log.h"
#include "platform/core/Renderer.h"
#include "platform/core/Tween.h"
#include "platform/services/SettingsStore.h"
#include "shell/CmnMng.h"
#include "shell/DataMng.h"
#include "shell/ScreenFit.h"
#include "shell/UiMng.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace qb {

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): the match state is class-wide by design
int GmMng::FindCnt = 0;
// Seconds played, added up in update while startFlag is set; setUp zeroes it for the solo boards.
float GmMng::ScrTime = 0.0F;
// Pairs found by each side on the two-sided board. CrctBlink credits TaviCnt when TurnCnt is 0 and
// TomuCnt otherwise.
int GmMng::TaviCnt = 0;
int GmMng::TomuCnt = 0;
// Chooses the board: 0 deals 8 cards, 2 deals 36 for two sides, other values deal 16. setUp reads
// it from awake, so it has to be set before this object wakes.
int GmMng::StgNo = 0;
// Cards turned in the current attempt, 0 to 2. CardMng::TurnOver uses it as the index into OpenNo
// and OpenObj, and OpenCtr sets it back to 0.
int GmMng::OpenCnt = 0;
std::array<int, 2> GmMng::OpenNo{0, 0};
std::array<CardMng*, 2> GmMng::OpenObj{nullptr, nullptr};
// True from a completed deal until the clear. It gates the clock here and the back button in
// GmMenu.
bool GmMng::startFlag = false;
std::vector<int> GmMng::CardBox;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

void GmMng::resetStatics() {
    // These values belong to the class and outlive a match's scene object, so without a reset they
    // carry over.
    FindCnt = 0;
    ScrTime = 0.0F;
    TaviCnt = 0;
    TomuCnt = 0;
    StgNo = 0;
    OpenCnt = 0;
    OpenNo = {0, 0};
    OpenObj = {nullptr, nullptr};
    startFlag = false;
    CardBox.clear();
}

void GmMng::fields(FieldBinder& b) {
    b.field("ResultScene", ResultScene);
    b.field("Backgrounds", Backgrounds);
    b.field("BtmMenus", BtmMenus);
    b.field("CardObj", CardObj);
    b.field("Cards", Cards);
    b.field("Crcts", Crcts);
    b.field("TimeDigs", TimeDigs);
    b.field("FindDigs", FindDigs);
    b.field("FennowObj", FennowObj);
    b.field("TaviDigObj", TaviDigObj);
    b.field("TaviDigs", TaviDigs);
    b.field("TomuDigObj", TomuDigObj);
    b.field("TomuDigs", TomuDigs);
    b.field("Board", Board);
    b.field("BoardText", BoardText);
    b.field("Sparkles", Sparkles);
    b.field("ClearSound", ClearSound);
}

bool GmMng::soundOn() const {
    // A stored 0 means sound on.
    return engine().settings().getInt("setBgmFlag") == 0;
}

// Shuffles the face numbers, takes one face for every two cards, then shuffles the cards. identity
// is changed in place and keeps its new order for the next deal.
std::vector<int> GmMng::deal(std::vector<int>& identity, int cardCnt, Random& random) {
    // Sattolo's variant: the draw starts at i + 1, so no entry stays where it was.
    const int n = static_cast<int>(identity.size());
    for (int i = 0; i < n - 1; ++i) {
        const int j = random.range(i + 1, n);
        std::swap(identity[static_cast<std::size_t>(i)], identity[static_cast<std::size_t>(j)]);
    }
    std::vector<int> box(static_cast<std::size_t>(cardCnt));
    for (int i = 0; i < cardCnt; ++i) {
        // Cards i and i + 1 share the entry at the even index: 8 cards read entries 0, 2, 4 and 6.
        // The highest index read is cardCnt - 2, so cardCnt - 1 faces are enough.
        box[static_cast<std::size_t>(i)] = identity[static_cast<std::size_t>(i - (i % 2))];
    }
    // Until this second shuffle, the two cards of a pair lie side by side.
    for (int i = 0; i < cardCnt - 1; ++i) {
        const int j = random.range(i + 1, cardCnt);
        std::swap(box[static_cast<std::size_t>(i)], box[static_cast<std::size_t>(j)]);
    }
    return box;
}

void GmMng::awake() {
    setUp();
    // The clock shows a new digit each second at first, and the counts change: each digit is ready before.
    if (Renderer* r = engine().renderer(); r != nullptr) {
        for (const Image* digit : UiMng::gameNums) {
            if (digit != nullptr) {
                r->prepare(*digit);
            }
        }
    }
}

void GmMng::setUp() {
    OpenCnt = 0;
    startFlag = false;
    taMoveFlag = false;
    toMoveFlag = false;

    Random& random = engine().random();
    const int k = random.range(0, static_cast<int>(Backgrounds.size()));
    if (gameObject().image && !Backgrounds.empty()) {
        gameObject().image->image = Backgrounds[static_cast<std::size_t>(k)];
    }
    if (soundOn() && DataMng::mainBgm != nullptr) {
        // The music plays lower during a match; GmMenu puts it back to full when the match is
        // abandoned, and ClearCtr fades it out.
        DataMng::mainBgm->setVolume(0.6F);
    }
    if (StgNo == 2) {
        CardCnt = 36;
        if (CardObj != nullptr) {
            CardObj->localScale = Vec3{0.9F, 0.9F, 1.0F};
        }
        TaviCnt = 0;
        TomuCnt = 0;
        TurnCnt = 0;
        if (BtmMenus.size() > 1 && BtmMenus[1] != nullptr) {
            BtmMenus[1]->setActive(true);
        }
    } else {
        if (!BtmMenus.empty() && BtmMenus[0] != nullptr) {
            BtmMenus[0]->setActive(true);
        }
        CardCnt = StgNo == 0 ? 8 : 16;
        FindCnt = 0;
        ScrTime = 0.0F;
    }

    // Points at the shared list itself, so the shuffle in deal stays in DataMng::cardNo.
    CardNo = &DataMng::cardNo;
    // A short face set cannot fill the board; refuse the deal rather than read past the list.
    if (static_cast<int>(CardNo->size()) < CardCnt - 1 || static_cast<int>(Cards.size()) < CardCnt) {
        Log::error("Cannot deal " + std::to_string(CardCnt) + " cards from " +
                   std::to_string(CardNo->size()) + " faces and " + std::to_string(Cards.size()) +
                   " card objects");
        return;
    }
    CardBox = deal(*CardNo, CardCnt, random);
    for (int i = 0; i < CardCnt; ++i) {
        SceneObject* card = Cards[static_cast<std::size_t>(i)];
        if (auto* c = card->getComponent<CardMng>()) {
            c->No = CardBox[static_cast<std::size_t>(i)];
        }
        card->setActive(true);
    }
    // Draws the starting counts before the first pair is found.
    FindCtr();
    startFlag = true;
}

void GmMng::update(float dt) {
    if (!startFlag) {
        return;
    }
    ScrTime += dt;
    // 75 seconds shows as 0075.
    Functions::DispNumberZero(static_cast<int>(ScrTime), 4, TimeDigs, UiMng::gameNums);
    // The solo boards show the clock's whole seconds, so the next frame is due when the shown second
    // changes; the two-sided board does not show it and waits for taps.
    if (StgNo != 2) {
        // At 12.3 seconds this asks for a frame in 0.7 seconds, when the clock turns to 13.
        scene().requestFrameIn(std::floor(ScrTime) + 1.0 - ScrTime);
    }
}

void GmMng::FindCtr() {
    if (StgNo == 2) {
        // At 10 the count gains a second digit and its row moves right by 0.1, once. The flag is
        // needed because FindCtr runs again with this count still at 10 when the other side
        // scores.
        if (TaviCnt == 10 && !taMoveFlag && TaviDigObj != nullptr) {
            Vec3 p = TaviDigObj->worldPosition();
            p.x += 0.1F;
            TaviDigObj->setWorldPosition(p);
            taMoveFlag = true;
        }
        if (TomuCnt == 10 && !toMoveFlag && TomuDigObj != nullptr) {
            Vec3 p = TomuDigObj->worldPosition();
            p.x += 0.1F;
            TomuDigObj->setWorldPosition(p);
            toMoveFlag = true;
        }
        Functions::DispNumber(TaviCnt, 2, TaviDigs, UiMng::gameNums);
        Functions::DispNumber(TomuCnt, 2, TomuDigs, UiMng::gameNums);
    } else {
        // One digit is enough: the solo boards hold at most 8 pairs.
        Functions::DispNumber(FindCnt, 1, FindDigs, UiMng::gameNums);
    }
}

// Judges the attempt, called from CardMng::TurnOverEnd when the second card has finished turning.
// Crcts[0] is the mark for a pair and Crcts[1] the one for a miss. placeMark must run before the
// miss branch clears OpenObj, since it measures both cards through it. A pair stays in OpenObj,
// where CrctBlink finds the cards to show as found.
void GmMng::OpenCtr() {
    const bool same = OpenNo[0] == OpenNo[1];
    if (Crcts.size() > (same ? 0U : 1U)) {
        placeMark(Crcts[same ? 0U : 1U]);
    }
    const bool ja = engine().japanese();
    engine().announcer().say(same ? (ja ? "ペア!" : "pair!") : (ja ? "ざんねん、ちがったね" : "not a pair"));
    startRoutine(CrctBlink(same ? 0 : 1));
    if (!same) {
        if (OpenObj[0] != nullptr) {
            OpenObj[0]->ReturnOver();
        }
        if (OpenObj[1] != nullptr) {
            OpenObj[1]->ReturnOver();
        }
        OpenObj = {nullptr, nullptr};
        OpenNo = {0, 0};
        if (StgNo == 2) {
            startRoutine(ChangeTurn());
        }
    }
    // The slots are free for the next attempt, but processFlag still blocks taps until CrctBlink,
    // ReturnOverEnd or ChangeTurn releases it.
    OpenCnt = 0;
}

// Blinks the mark and, for a pair (no == 0), books it. The mark shows for 0.4 seconds, hides for
// 0.4, shows for 0.4 and is then switched off. The count is raised before the first wait, so the
// digits change as the mark appears, while the check for a cleared board waits until the blinking
// ends.
Routine GmMng::CrctBlink(int no) {
    SceneObject* indicator =
        Crcts.size() > static_cast<std::size_t>(no) ? Crcts[static_cast<std::size_t>(no)] : nullptr;
    ImageSlot* slot = indicator != nullptr ? indicator->image.get() : nullptr;
    if (indicator != nullptr) {
        indicator->setActive(true);
        if (soundOn() && indicator->audio) {
            indicator->audio->play();
        }
    }
    if (no == 0) {
        showFound(OpenObj[0]);
        showFound(OpenObj[1]);
        if (StgNo == 2) {
            if (TurnCnt != 0) {
                ++TomuCnt;
            } else {
                ++TaviCnt;
            }
        }
        ++FindCnt;
        FindCtr();
    }
    co_await WaitSeconds{0.4F};
    if (slot != nullptr) {
        slot->enabled = false;
    }
    co_await WaitSeconds{0.4F};
    if (slot != nullptr) {
        slot->enabled = true;
    }
    co_await WaitSeconds{0.4F};
    if (slot != nullptr) {
        slot->enabled = false;
    }
    if (indicator != nullptr) {
        indicator->setActive(false);
    }
    // The blink ended with the slot disabled; without this the mark would be active but invisible
    // next time.
    if (slot != nullptr) {
        slot->enabled = true;
    }
    // After a miss the cards are still turning back, so the tap lock is left to ReturnOverEnd and
    // ChangeTurn.
    if (no == 1) {
        co_return;
    }
    // The solo boards count pairs in FindCnt, the two-sided one as the sum of both sides: 36 cards
    // are cleared at 18, however they are shared out.
    const bool cleared =
        (StgNo != 2 && FindCnt == CardCnt / 2) || (StgNo == 2 && TaviCnt + TomuCnt == CardCnt / 2);
    // On a clear processFlag stays set, so cards take no taps during the celebration.
    if (cleared) {
        startRoutine(ClearCtr());
    } else {
        CmnMng::processFlag = false;
    }
}

Routine GmMng::ChangeTurn() {
    // Outlasts the 1.6 seconds the missed cards need to turn back.
    co_await WaitSeconds{1.8F};
    TurnCnt = TurnCnt == 0 ? 1 : 0;
    if (engine().japanese()) {
        engine().announcer().say(TurnCnt == 0 ? "タヴィのばん" : "トムのばん");
    } else {
        engine().announcer().say(TurnCnt == 0 ? "Tavi's turn" : "Tomu's turn");
    }
    if (FennowObj.size() >= 2 && FennowObj[0] != nullptr && FennowObj[1] != nullptr) {
        SceneObject* begins = FennowObj[static_cast<std::size_t>(TurnCnt)];
        SceneObject* ended = FennowObj[static_cast<std::size_t>(1 - TurnCnt)];
        // The moves are relative to the current heights, so a change starting during the last one
        // would leave the characters off their places. Another miss and its 1.8 second wait lie
        // between two changes, longer than the 0.6 second tween.
        startTween(TweenSpec::worldY(ended, ended->worldPosition().y - 0.88F, 0.6F));
        startTween(TweenSpec::worldY(begins, begins->worldPosition().y + 0.88F, 0.6F));
    }
    if (Board != nullptr && BoardText.size() > static_cast<std::size_t>(TurnCnt)) {
        Board->image = BoardText[static_cast<std::size_t>(TurnCnt)];
    }
    CmnMng::processFlag = false;
}

Routine GmMng::ClearCtr() {
    // Stops the clock at the final time and makes GmMenu ignore the back button while the result
    // is on its way.
    startFlag = false;
    if (DataMng::mainBgmObj != nullptr) {
        startTween(TweenSpec::volume(DataMng::mainBgmObj, 0.0F, 1.5F));
    }
    celebrate();
    // Long enough for the 1.5 second music fade to finish before this object goes.
    co_await WaitSeconds{2.0F};
    SceneObject* parent = gameObject().parent();
    const bool topLevel = parent == &scene().root();
    engine().instantiate(ResultScene, topLevel ? nullptr : parent);
    // Comes last, as the steps above still use this object's parent and ResultScene.
    scene().destroy(&gameObject());
}

// Puts a mark near the two open cards, scaled to fit the room MarkSpot is given. mark must be an
// entry of Crcts, because its index there selects its base scale.
void GmMng::placeMark(SceneObject* mark) {
    if (mark == nullptr || OpenObj[0] == nullptr || OpenObj[1] == nullptr) {
        return;
    }
    const auto index = static_cast<std::size_t>(std::find(Crcts.begin(), Crcts.end(), mark) - Crcts.begin());
    // The marks' own scales are saved once, before the first placement changes them; otherwise
    // each placement would shrink the result of the one before.
    if (markBase_.size() < Crcts.size()) {
        markBase_.clear();
        for (const SceneObject* c : Crcts) {
            markBase_.push_back(c != nullptr ? c->localScale : Vec3{1.0F, 1.0F, 1.0F});
        }
    }
    const Vec3 full = markBase_[index];
    // The full scale has to be back before the box is measured, or own would carry the last
    // placement's size.
    mark->localScale = full;
    const ScreenFit::Box own = ScreenFit::box(*mark, true);
    ScreenFit::Box room;
    // The band BoardFit left for the board is preferred; without one, the view above the banner
    // serves as room.
    if (const auto* fit = gameObject().getComponent<BoardFit>(); fit != nullptr && fit->MarkRoom.any) {
        room = fit->MarkRoom;
    } else {
        const ScreenFit::View v = ScreenFit::view(scene());
        room = ScreenFit::Box{-v.halfWidth, v.bannerTop, v.halfWidth, v.top, true};
    }
    const ScreenFit::Box a = ScreenFit::box(OpenObj[0]->gameObject(), false);
    const ScreenFit::Box b = ScreenFit::box(OpenObj[1]->gameObject(), false);
    if (!own.any || !a.any || !b.any || own.height() <= 0.0F) {
        return;
    }
    // About one and a half cards high: large enough to see at once, small enough to find a place.
    const float k = std::min(1.0F, 1.5F * a.height() / own.height());
    // With cards 1.0 high, a mark 3.0 high gets k = 0.5, and one 1.2 high keeps its size because k
    // is capped at 1. MarkSpot's scale is then applied on top of this.
    const Vec3 base{full.x * k, full.y * k, full.z};
    const MarkSpot::Result spot = MarkSpot::place(a, b, Vec2{own.width() * k, own.height() * k}, room, 0.04F);
    mark->localScale = Vec3{base.x * spot.scale, base.y * spot.scale, base.z};
    mark->setWorldPosition(Vec3{spot.centre.x, spot.centre.y, mark->worldPosition().z});
}

void GmMng::showFound(CardMng* card) {
    if (card == nullptr) {
        return;
    }
    SceneObject& obj = card->gameObject();
    if (SceneObject* found = obj.findPath("Found")) {
        found->setActive(true);
    }
    SceneObject* target = &obj;
    TweenSpec pop = TweenSpec::value(0.0F, 1.0F, 0.3F);
    pop.onUpdate = [target](float v) {
        // The sine rises and falls once, so the card swells to 1.12 halfway and returns to 1.
        const float k = 1.0F + 0.12F * std::sin(std::numbers::pi_v<float> * v);
        target->localScale.x = k;
        target->localScale.y = k;
    };
    // Sets the resting scale exactly, since the sine of a float pi isn't quite 0. Cards rest at 1,
    // as the flips in CardMng also assume.
    pop.onComplete = [target] {
        target->localScale.x = 1.0F;
        target->localScale.y = 1.0F;
    };
    startTween(pop);
}

void GmMng::celebrate() {
    if (soundOn() && ClearSound != nullptr && ClearSound->audio) {
        ClearSound->audio->play();
    }
    const int count = std::min(CardCnt, static_cast<int>(Cards.size()));
    // count is the divisor when cards are picked for the sparkles, so it must not be 0.
    if (count <= 0) {
        return;
    }
    // The columns of this board: the cards of the first row share its height.
    int cols = 1;
    // Heights are compared with a small tolerance, as floats meant to be equal may differ
    // slightly.
    while (cols < count && Cards[static_cast<std::size_t>(cols)] != nullptr && Cards[0] != nullptr &&
           std::fabs(Cards[static_cast<std::size_t>(cols)]->localPosition.y - Cards[0]->localPosition.y) <
               1e-3F) {
        ++cols;
    }
    for (int i = 0; i < count; ++i) {
        SceneObject* card = Cards[static_cast<std::size_t>(i)];
        if (card == nullptr || !card->activeSelf()) {
            continue;
        }
        // The resting height is read before the tween starts, and every hop is measured from it,
        // so nothing adds up from frame to frame.
        const float baseY = card->localPosition.y;
        const float hop =
            card->image && card->image->image != nullptr ? card->image->image->worldHeight() * 0.12F : 0.15F;
        // Two hops, in a wave from the top-left corner to the bottom-right.
        TweenSpec s = TweenSpec::value(0.0F, 1.0F, 0.9F);
        const int wave = (i / cols) + (i % cols); // row + column: the diagonal the card is on
        // On a board four columns wide, card 6 is in row 1, column 2, and starts after 0.15
        // seconds.
        s.delay = 0.05F * static_cast<float>(wave);
        s.onUpdate = [card, baseY, hop](float v) {
            // The absolute sine over a full turn peaks at v = 0.25 and 0.75 and touches 0 between
            // them, which makes the two hops.
            card->localPosition.y = baseY + hop * std::fabs(std::sin(2.0F * std::numbers::pi_v<float> * v));
        };
        s.onComplete = [card, baseY] { card->localPosition.y = baseY; };
        startTween(s);
    }
    const int n = static_cast<int>(Sparkles.size());
    for (int k = 0; k < n; ++k) {
        // 7 shares no factor with 8, 16 or 36, so no card repeats until count sparkles are placed.
        // On 8 cards the picks run 3, 2, 1, 0, 7 and so on.
        SceneObject* sparkle = Sparkles[static_cast<std::size_t>(k)];
        // Spread over the board: every sparkle on another card, stepping through the deal.
        SceneObject* over = Cards[static_cast<std::size_t>((k * 7 + 3) % count)];
        if (sparkle == nullptr || over == nullptr) {
            continue;
        }
        const Vec3 at = over->worldPosition();
        // Sparkles sit alternately right and left of their card's centre, with offsets that follow
        // the card's scale.
        const float side = k % 2 == 0 ? 0.3F : -0.3F;
        sparkle->setWorldPosition(Vec3{at.x + side * over->worldScale().x,
                                       at.y + 0.35F * over->worldScale().y, sparkle->worldPosition().z});
        // Set before activation, so nothing shows while the sparkle waits out its delay.
        sparkle->localScale = Vec3{0.0F, 0.0F, 1.0F};
        sparkle->setActive(true);
        TweenSpec s = TweenSpec::value(0.0F, 1.0F, 0.7F);
        // Sparkle k ends at 0.12 * k + 0.7 seconds. Eleven finish by 1.9, inside the 2 seconds
        // ClearCtr waits; a twelfth would be cut off.
        s.delay = 0.12F * static_cast<float>(k);
        s.onUpdate = [sparkle](float v) {
            const float size = std::sin(std::numbers::pi_v<float> * v);
            sparkle->localScale = Vec3{size, size, 1.0F};
        };
        s.onComplete = [sparkle] { sparkle->setActive(false); };
        startTween(s);
    }
}

} // namespace qb
