// The game screen's manager, which sets up one match and runs its pairs, turns, clock and clear.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <array>
#include <vector>

namespace qb {

class CardMng;
class Random;
class SceneObject;
struct Image;
struct ImageSlot;
struct Template;

// The game screen's manager: sets up one match and runs its pairs, turns, clock and clear.
class GmMng final : public Component {
  public:
    // Match state; it outlives the game screen (the result screen reads it).
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): class-wide by design
    static int FindCnt;
    static float ScrTime;
    static int TaviCnt;
    static int TomuCnt;
    static int StgNo;
    static int OpenCnt;
    static std::array<int, 2> OpenNo;
    static std::array<CardMng*, 2> OpenObj;
    static bool startFlag;
    static std::vector<int> CardBox;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    const Template* ResultScene = nullptr;
    std::vector<const Image*> Backgrounds;
    std::vector<SceneObject*> BtmMenus;
    SceneObject* CardObj = nullptr;
    std::vector<SceneObject*> Cards;
    std::vector<SceneObject*> Crcts;
    std::vector<ImageSlot*> TimeDigs;
    std::vector<ImageSlot*> FindDigs;
    std::vector<SceneObject*> FennowObj;
    SceneObject* TaviDigObj = nullptr;
    std::vector<ImageSlot*> TaviDigs;
    SceneObject* TomuDigObj = nullptr;
    std::vector<ImageSlot*> TomuDigs;
    ImageSlot* Board = nullptr;
    std::vector<const Image*> BoardText;
    int TurnCnt = 0;
    bool taMoveFlag = false;
    bool toMoveFlag = false;
    std::vector<int>* CardNo = nullptr;
    int CardCnt = 0;
    // The clear's twinkles over the board, and the object whose player holds the clear's sound.
    std::vector<SceneObject*> Sparkles;
    SceneObject* ClearSound = nullptr;

    void fields(FieldBinder& b) override;
    void awake() override;
    void update(float dt) override;
    [[nodiscard]] const char* typeName() const override { return "GmMng"; }

    void OpenCtr();
    void FindCtr();
    Routine CrctBlink(int no);
    Routine ChangeTurn();
    Routine ClearCtr();

    // The deal alone, for tests: shuffles `identity` in place and returns the deck.
    static std::vector<int> deal(std::vector<int>& identity, int cardCnt, Random& random);
    static void resetStatics();

  private:
    void setUp();
    [[nodiscard]] bool soundOn() const;
    // Puts a pair or miss mark where it leaves both cards of the attempt in view.
    void placeMark(SceneObject* mark);
    // A found card pops and keeps a glow and a tick for the rest of the match.
    void showFound(CardMng* card);
    // The clear: the cards hop in a wave and sparkles twinkle while the result screen is on its way.
    void celebrate();
    std::vector<Vec3> markBase_; // each mark's scale in the template
};

} // namespace qb
