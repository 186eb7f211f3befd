// Dealing the board, judging each two turned cards, the turns, the clock and the clear.
#include "match/GmMng.h"

#include "match/CardMng.h"
#include "match/Functions.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldBinder.h"
#include "platform/core/Log.h"
#include "platform/services/SettingsStore.h"
#include "platform/core/Tween.h"
#include "shell/CmnMng.h"
#include "shell/DataMng.h"
#include "shell/UiMng.h"

#include <cmath>
#include <utility>

namespace qb {

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): the match state is class-wide by design
int GmMng::FindCnt = 0;
float GmMng::ScrTime = 0.0F;
int GmMng::TaviCnt = 0;
int GmMng::TomuCnt = 0;
int GmMng::StgNo = 0;
int GmMng::OpenCnt = 0;
std::array<int, 2> GmMng::OpenNo{0, 0};
std::array<CardMng*, 2> GmMng::OpenObj{nullptr, nullptr};
bool GmMng::startFlag = false;
std::vector<int> GmMng::CardBox;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

void GmMng::resetStatics() {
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
}

bool GmMng::soundOn() const {
    return engine().settings().getInt("setBgmFlag") == 0;
}

std::vector<int> GmMng::deal(std::vector<int>& identity, int cardCnt, Random& random) {
    // Sattolo's variant: the draw starts at i + 1, so no entry stays where it was.
    const int n = static_cast<int>(identity.size());
    for (int i = 0; i < n - 1; ++i) {
        const int j = random.range(i + 1, n);
        std::swap(identity[static_cast<std::size_t>(i)], identity[static_cast<std::size_t>(j)]);
    }
    std::vector<int> box(static_cast<std::size_t>(cardCnt));
    for (int i = 0; i < cardCnt; ++i) {
        box[static_cast<std::size_t>(i)] = identity[static_cast<std::size_t>(i - (i % 2))];
    }
    for (int i = 0; i < cardCnt - 1; ++i) {
        const int j = random.range(i + 1, cardCnt);
        std::swap(box[static_cast<std::size_t>(i)], box[static_cast<std::size_t>(j)]);
    }
    return box;
}

void GmMng::awake() {
    setUp();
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
    FindCtr();
    startFlag = true;
}

void GmMng::update(float dt) {
    if (!startFlag) {
        return;
    }
    ScrTime += dt;
    Functions::DispNumberZero(static_cast<int>(ScrTime), 4, TimeDigs, UiMng::gameNums);
    // The solo boards show the clock's whole seconds, so the next frame is due when the shown second
    // changes; the two-sided board does not show it and waits for taps.
    if (StgNo != 2) {
        scene().requestFrameIn(std::floor(ScrTime) + 1.0 - ScrTime);
    }
}

void GmMng::FindCtr() {
    if (StgNo == 2) {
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
        Functions::DispNumber(FindCnt, 1, FindDigs, UiMng::gameNums);
    }
}

void GmMng::OpenCtr() {
    const bool same = OpenNo[0] == OpenNo[1];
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
    OpenCnt = 0;
}

Routine GmMng::CrctBlink(int no) {
    SceneObject* indicator =
        Crcts.size() > static_cast<std::size_t>(no) ? Crcts[static_cast<std::size_t>(no)] : nullptr;
    ImageSlot* slot = indicator != nullptr ? indicator->image.get() : nullptr;
    if (indicator != nullptr) {
        indicator->setActive(true);
    }
    if (no == 0) {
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
    if (slot != nullptr) {
        slot->enabled = true;
    }
    if (no == 1) {
        co_return;
    }
    const bool cleared =
        (StgNo != 2 && FindCnt == CardCnt / 2) || (StgNo == 2 && TaviCnt + TomuCnt == CardCnt / 2);
    if (cleared) {
        startRoutine(ClearCtr());
    } else {
        CmnMng::processFlag = false;
    }
}

Routine GmMng::ChangeTurn() {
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
        startTween(TweenSpec::worldY(ended, ended->worldPosition().y - 0.88F, 0.6F));
        startTween(TweenSpec::worldY(begins, begins->worldPosition().y + 0.88F, 0.6F));
    }
    if (Board != nullptr && BoardText.size() > static_cast<std::size_t>(TurnCnt)) {
        Board->image = BoardText[static_cast<std::size_t>(TurnCnt)];
    }
    CmnMng::processFlag = false;
}

Routine GmMng::ClearCtr() {
    startFlag = false;
    if (DataMng::mainBgmObj != nullptr) {
        startTween(TweenSpec::volume(DataMng::mainBgmObj, 0.0F, 1.5F));
    }
    co_await WaitSeconds{2.0F};
    SceneObject* parent = gameObject().parent();
    const bool topLevel = parent == &scene().root();
    engine().instantiate(ResultScene, topLevel ? nullptr : parent);
    scene().destroy(&gameObject());
}

} // namespace qb
