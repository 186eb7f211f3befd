// The collection screen: pages of card slots that show every collected face.
#pragma once

#include "platform/core/Component.h"

#include <vector>

namespace qb {

struct Image;
struct ImageSlot;

// The collection screen: pages of card slots showing every collected face.
class ClctMng final : public Component {
  public:
    int PageNo = 0;
    std::vector<const Image*> Background;
    std::vector<ImageSlot*> Cards;
    std::vector<ImageSlot*> Dots;
    std::vector<const Image*> CardDefault;

    void fields(FieldBinder& b) override;
    void awake() override;
    [[nodiscard]] const char* typeName() const override { return "ClctMng"; }

    void PageCtr();
    [[nodiscard]] int pageCount() const;
};

} // namespace qb
