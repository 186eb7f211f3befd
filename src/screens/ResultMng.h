// The result screen of one finished match: collection, best time, leaderboard report and score boards.
#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace qb {

struct Image;
struct ImageSlot;

// The result screen: collection, best time, leaderboard report and the score boards of one finished match.
class ResultMng final : public Component {
  public:
    ImageSlot* IndexText = nullptr;
    std::vector<const Image*> Texts;
    std::vector<SceneObject*> ScrBoards;
    ImageSlot* NewRec = nullptr;
    std::vector<ImageSlot*> BestDigs;
    std::vector<ImageSlot*> ScrDigs;
    SceneObject* TaviDigObj = nullptr;
    std::vector<ImageSlot*> TaviDigs;
    SceneObject* TomuDigObj = nullptr;
    std::vector<ImageSlot*> TomuDigs;
    // Each side's crown (Tavi's, then Tomu's): the winner's shows after a two-sided match, both for a draw.
    std::vector<SceneObject*> WinMarks;
    float Best = 0.0F;
    float Scr = 0.0F;

    void fields(FieldBinder& b) override;
    void awake() override;
    void onDestroy() override;
    [[nodiscard]] const char* typeName() const override { return "ResultMng"; }

    void AdDisp();
    void ClctCtr();

    // The leaderboard score of a clear time: whole milliseconds, the product taken in single precision.
    static std::int64_t scoreMillis(float seconds);

  private:
    void showVersus();
    void showSolo(int mode);
};

} // namespace qb
