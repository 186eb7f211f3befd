// Choosing the larger of the board's two layouts, spreading its rows and columns, placing the characters.
#include "match/BoardFit.h"

#include "match/GmMng.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldBinder.h"
#include "shell/ScreenFit.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace qb {

namespace {

// Fits the match board between the head at the top and the banner and menu at the bottom. awake()
// measures the cards, works out the scale with the whole head above them, and lets fitBeside() try
// for a larger one with the two side objects next to the board. It then scales the board, spreads
// rows and columns into the spare room, centres the result and places the sides. The order counts,
// because later steps measure what earlier ones moved.
bool contains(const std::vector<SceneObject*>& list, const SceneObject* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
}

} // namespace

void BoardFit::fields(FieldBinder& b) {
    b.field("Board", Board);
    b.field("Head", Head);
    b.field("Sides", Sides);
    b.field("Follow", Follow);
    b.field("Menu", Menu);
    b.field("MaxWidth", MaxWidth);
    b.field("SideMin", SideMin);
    b.field("BesideHeadScale", BesideHeadScale);
    b.field("RowGapMax", RowGapMax);
    b.field("ColGapMax", ColGapMax);
    b.field("EdgeMargin", EdgeMargin);
    b.field("Margin", Margin);
}

// The lowest height the cards may reach: a Margin above the banner or above the highest menu
// entry, whichever is higher. Null entries and those without a box are passed over.
float BoardFit::bandBottomOver(const ScreenFit::View& v) const {
    float bandBottom = v.bannerTop + Margin;
    for (SceneObject* m : Menu) {
        if (m != nullptr) {
            const ScreenFit::Box b = ScreenFit::box(*m, true);
            if (b.any) {
                bandBottom = std::max(bandBottom, b.top + Margin);
            }
        }
    }
    return bandBottom;
}

// `s` comes in as the scale to beat. The output values and the scene change only when this returns
// true; a tie keeps the first layout. Head must not be null, which awake() ensures.
bool BoardFit::fitBeside(const ScreenFit::View& v, const ScreenFit::Box& cards, float topEdge,
                         float bandBottom, float& s, float& widthRoom, float& shift, float& bandTop) {
    if (Sides.size() != 2 || Sides[0] == nullptr || Sides[1] == nullptr) {
        return false;
    }
    std::vector<SceneObject*> rest;
    ScreenFit::Box restBox;
    for (const auto& child : Head->children()) {
        if (!contains(Sides, child.get()) && child->activeSelf()) {
            rest.push_back(child.get());
            restBox.add(ScreenFit::box(*child, false));
        }
    }
    // Each part of the rest shrinks about its own centre.
    if (restBox.any) {
        // Works out the shrunk box before touching any object. With a scale of 0.5, a box from 2
        // to 4 becomes 2.5 to 3.5 around its middle at 3.
        const float k = BesideHeadScale;
        const float mid = (restBox.bottom + restBox.top) * 0.5F;
        restBox.bottom = mid + (restBox.bottom - mid) * k;
        restBox.top = mid + (restBox.top - mid) * k;
    }
    const float restShift = restBox.any ? topEdge - restBox.top : 0.0F;
    const float restTop = restBox.any ? restBox.bottom + restShift - Margin : topEdge;
    // Leaves room on both sides for a character of SideMin with a Margin on either hand. With a
    // half width of 5, a Margin of 0.25 and a SideMin of 1, the board may take 2 * (5 - 0.5 - 1) =
    // 7.
    const float width = std::min(MaxWidth, 2.0F * (v.halfWidth - 2.0F * Margin - SideMin));
    const float sb = std::min((restTop - bandBottom) / cards.height(), width / cards.width());
    if (sb <= s) {
        return false;
    }
    s = sb;
    widthRoom = width;
    shift = restShift;
    bandTop = restTop;
    for (SceneObject* r : rest) {
        r->localScale.x *= BesideHeadScale;
        r->localScale.y *= BesideHeadScale;
    }
    return true;
}

void BoardFit::awake() {
    // Runs after the match's set-up, which has switched on the cards of this mode.
    if (Board == nullptr) {
        return;
    }
    const ScreenFit::Box cards = ScreenFit::box(*Board, false);
    if (!cards.any) {
        return;
    }
    const ScreenFit::View v = ScreenFit::view(scene());
    const float bandBottom = bandBottomOver(v);
    const float topEdge = v.top - Margin;
    const bool headed = Head != nullptr && Head->activeInHierarchy();

    // Either the whole head above the board...
    float shift = 0.0F;
    float bandTop = topEdge;
    if (headed) {
        const ScreenFit::Box h = ScreenFit::box(*Head, false);
        // The head is only ever moved down here: a top at 9 with the edge at 8 gives -1, while a
        // head already below the edge stays.
        shift = std::min(0.0F, topEdge - h.top);
        bandTop = h.bottom + shift - Margin;
    }
    // The smaller ratio wins, so the cards fit both the height and the width.
    float s = std::min((bandTop - bandBottom) / cards.height(), MaxWidth / cards.width());
    float widthRoom = 2.0F * (v.halfWidth - EdgeMargin);

    // ...or only the turn board above it, with the characters beside it.
    const bool beside = headed && fitBeside(v, cards, topEdge, bandBottom, s, widthRoom, shift, bandTop);
    // A band without height gives a scale of zero or less, which would collapse or mirror the
    // board.
    if (s <= 0.0F) {
        return;
    }
    MarkRoom.left = -v.halfWidth + Margin;
    MarkRoom.right = v.halfWidth - Margin;
    MarkRoom.bottom = bandBottom;
    MarkRoom.top = bandTop;
    MarkRoom.any = true;
    if (headed) {
        ScreenFit::moveY(*Head, shift);
    }
    Board->localScale.x *= s;
    Board->localScale.y *= s;
    spread(false, bandTop - bandBottom - cards.height() * s, RowGapMax);
    spread(true, widthRoom - cards.width() * s, ColGapMax);

    // Measured again, since scaling and spreading may have moved the cards' middle away from where
    // it was.
    const ScreenFit::Box placed = ScreenFit::box(*Board, false);
    const float centre = (bandTop + bandBottom) * 0.5F;
    Vec3 p = Board->worldPosition();
    p.x -= (placed.left + placed.right) * 0.5F;
    p.y += centre - (placed.bottom + placed.top) * 0.5F;
    Board->setWorldPosition(p);
    for (SceneObject* f : Follow) {
        if (f != nullptr) {
            f->setWorldPosition(Vec3{0.0F, centre, f->worldPosition().z});
        }
    }
    if (beside) {
        placeSides(v.halfWidth);
    }
}

// Moves the cards apart along one axis without resizing them, and needs the GmMng on this same
// object. `spare` is in world units, while the card positions are in grid units.
void BoardFit::spread(bool columns, float spare, float maxShare) {
    auto* gm = gameObject().getComponent<GmMng>();
    if (maxShare <= 0.0F || spare <= 0.0F || gm == nullptr || gm->CardObj == nullptr) {
        return;
    }
    auto along = [columns](SceneObject* c) -> float& {
        return columns ? c->localPosition.x : c->localPosition.y;
    };
    std::vector<SceneObject*> cards;
    std::set<float> rows;
    float cardH = 0.0F;
    for (int i = 0; i < gm->CardCnt && i < static_cast<int>(gm->Cards.size()); ++i) {
        SceneObject* c = gm->Cards[static_cast<std::size_t>(i)];
        if (c != nullptr && c->activeSelf()) {
            cards.push_back(c);
            // Rounding to thousandths lets cards with tiny float differences, such as 1.0 and
            // 1.0001, count as one row.
            rows.insert(std::round(along(c) * 1000.0F) / 1000.0F);
            if (c->image && c->image->image != nullptr) {
                cardH = columns ? c->image->image->worldWidth() * c->localScale.x
                                : c->image->image->worldHeight() * c->localScale.y;
            }
        }
    }
    if (rows.size() < 2 || cardH <= 0.0F) {
        return;
    }
    // World units per unit of the grid.
    const float perUnit = columns ? gm->CardObj->worldScale().x : gm->CardObj->worldScale().y;
    const float low = *rows.begin();
    const float high = *rows.rbegin();
    // Example with rows at 0, 2 and 4, a card height of 1.5, a spare of 1 and one world unit per
    // grid unit: the pitch is 2, the gap 0.5 and the wanted gap 0.5 + 1 / 2 = 1. A maxShare of 0.5
    // caps it at 0.75, so k is 2.25 / 2 = 1.125 and the outer rows go to -0.25 and 4.25.
    const float pitch = (high - low) / static_cast<float>(rows.size() - 1);
    const float gap = pitch - cardH;
    const float wanted = gap + spare / perUnit / static_cast<float>(rows.size() - 1);
    const float newGap = std::min(wanted, maxShare * cardH);
    // Cards are never drawn closer together, even when their gap is already above the cap.
    if (newGap <= gap) {
        return;
    }
    const float k = (cardH + newGap) / pitch;
    const float mid = (low + high) * 0.5F;
    for (SceneObject* c : cards) {
        along(c) = mid + (along(c) - mid) * k;
    }
}

void BoardFit::placeSides(float halfWidth) {
    const ScreenFit::Box board = ScreenFit::box(*Board, false);
    // The board is centred on x = 0 by now, so the gutter on the right is as wide as the one on
    // the left.
    const float gutter = halfWidth - board.right;
    const float room = gutter - 2.0F * Margin;
    float highest = 0.0F;
    bool first = true;
    for (SceneObject* side : Sides) {
        const ScreenFit::Box b = ScreenFit::box(*side, false);
        if (!b.any) {
            continue;
        }
        // Shrinks a character that is too wide for the gutter but never enlarges one.
        const float k = std::min(1.0F, room / b.width());
        side->localScale.x *= k;
        side->localScale.y *= k;
        Vec3 p = side->worldPosition();
        // The sign of the old x keeps each character on its own side: with the board's edge at 3
        // and a gutter of 2, they stand at -4 and 4.
        p.x = std::copysign(board.right + gutter * 0.5F, p.x);
        side->setWorldPosition(p);
        const ScreenFit::Box after = ScreenFit::box(*side, false);
        highest = first ? after.top : std::max(highest, after.top);
        first = false;
    }
    // The raised character stands level with the top row; the other keeps its distance below.
    for (SceneObject* side : Sides) {
        // Both get the same shift, so tops at 2 and 1.5 under a board top of 3 end at 3 and 2.5.
        ScreenFit::moveY(*side, board.top - highest);
    }
}

} // namespace qb
