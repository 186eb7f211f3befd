// A button of the how-to screen, whose arrows turn its pages.
#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace qb {

struct Image;
struct ImageSlot;

// A how-to button. The two arrows hold the page number and tell each other after every turn.
class HowtoMenu final : public Component {
  public:
    static constexpr int pageCount = 3;

    int No = 0;
    SceneObject* InstGameObj = nullptr;
    ImageSlot* Content = nullptr;
    std::vector<const Image*> ContSprite;
    // The page dots' highlights, one per page: the one of the page shown is on.
    std::vector<ImageSlot*> Dots;

    void fields(FieldBinder& b) override;
    void onTap() override;
    [[nodiscard]] const char* typeName() const override { return "HowtoMenu"; }

  private:
    void showPage();
};

} // namespace qb
