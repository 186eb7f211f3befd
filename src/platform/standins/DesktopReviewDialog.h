// The desktop review flow's rating dialog, whose closing completes the flow.
#pragma once

#include "platform/core/Component.h"

#include <memory>
#include <vector>

namespace qb {

struct ReviewOperation;
struct TextElement;

// The desktop review flow's rating dialog. Closing it, by a star or by "later", completes the flow, as the
// store's own sheet does whatever the player chose.
class DesktopReviewDialog final : public Component {
  public:
    std::vector<SceneObject*> Stars;
    TextElement* Title = nullptr;
    TextElement* Message = nullptr;
    TextElement* Later = nullptr;

    std::shared_ptr<ReviewOperation> operation;
    int rating = 0;

    void fields(FieldBinder& b) override;
    void awake() override;
    void onDestroy() override;
    [[nodiscard]] const char* typeName() const override { return "DesktopReviewDialog"; }

    // 1..5: the stars chosen; 0: closed without rating.
    void choose(int stars);

  private:
    Routine closeAfterThanks();
    void finish();
    bool closing_ = false;
};

} // namespace qb
