// The game screen's board, sized for the view when a match is set up, clear of the head and the bottom menu.
#pragma once

#include "platform/core/Component.h"
#include "shell/ScreenFit.h"

#include <vector>

namespace qb {

class SceneObject;

// Sizes the game screen's board for the view when the match is set up: the cards as large as the room
// between the top edge (or the turn board) and the bottom menu allows, clear of both.
class BoardFit final : public Component {
  public:
    // The parent of the card grid, scaled and moved as a whole.
    SceneObject* Board = nullptr;
    // The turn board with the two characters (two-sided mode), above the board.
    SceneObject* Head = nullptr;
    // The characters: when the cards get larger that way, they leave the head for the sides of the board.
    std::vector<SceneObject*> Sides;
    // Objects kept on the board's centre (the pair and miss marks).
    std::vector<SceneObject*> Follow;
    // The bottom menu, whose top bounds the board from below.
    std::vector<SceneObject*> Menu;
    // The widest the board may get, and the least room a side character needs beside it.
    float MaxWidth = 5.9F;
    float SideMin = 0.4F;
    // The turn board's scale when the characters have gone beside the board (short screens).
    float BesideHeadScale = 1.0F;
    // Where height is left over, rows move apart up to this share of a card's height between them.
    float RowGapMax = 0.0F;
    // Where width is left over, columns move apart up to this share of a card's width between them, keeping
    // EdgeMargin to the view's sides (the characters' gutters when they stand beside the board).
    float ColGapMax = 0.0F;
    float EdgeMargin = 0.3F;
    float Margin = 0.08F;

    // The band the board was fitted into (world units): where the pair and miss marks may go.
    ScreenFit::Box MarkRoom;

    void fields(FieldBinder& b) override;
    void awake() override;
    [[nodiscard]] const char* typeName() const override { return "BoardFit"; }

  private:
    // The lowest the board may reach: above the banner and the bottom menu.
    [[nodiscard]] float bandBottomOver(const ScreenFit::View& v) const;
    // Tries only the turn board above the cards and the characters beside them; when the cards come out
    // larger that way, shrinks the rest of the head and gives the fit in the last four.
    bool fitBeside(const ScreenFit::View& v, const ScreenFit::Box& cards, float topEdge, float bandBottom,
                   float& s, float& widthRoom, float& shift, float& bandTop);
    // Moves the rows (or the columns) of cards apart into `spare` world units, up to `maxShare` of a card.
    void spread(bool columns, float spare, float maxShare);
    void placeSides(float halfWidth);
};

} // namespace qb
