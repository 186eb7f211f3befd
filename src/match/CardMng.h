// One card of the board, which takes the tap, flips face up, and flips back on a miss.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace qb {

class AudioPlayer;
class GmMng;
struct Image;
struct ImageSlot;

// One card on the board: takes the tap, flips face up, hands the attempt to GmMng, flips back on a miss.
class CardMng final : public Component {
  public:
    int No = 0;
    GmMng* gmMng = nullptr;
    float t = 0.4F;
    ImageSlot* sr = nullptr;
    const Image* sp = nullptr;
    AudioPlayer* se = nullptr;

    void fields(FieldBinder& b) override;
    void awake() override;
    void onTap() override;
    [[nodiscard]] const char* typeName() const override { return "CardMng"; }
    // "card 3, face down", its face's name once turned, and "pair!" once it stays open.
    [[nodiscard]] std::string focusLabel(bool japanese) const override;
    [[nodiscard]] bool focusFirst() const override { return !faceUp(); }

    void TurnOver();
    void TurnOverRoute();
    void TurnOverEnd();
    void ReturnOver();
    void ReturnOverRoute();
    void ReturnOverEnd();

    [[nodiscard]] bool faceUp() const;

  private:
    void setCollider(bool on);

    bool turningBack_ = false; // a miss: open until it turns back
};

} // namespace qb
