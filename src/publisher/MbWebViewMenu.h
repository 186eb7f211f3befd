// The web view screen's buttons, of which the close button slides the screen out.
#pragma once

#include "platform/core/Component.h"

namespace qb {

class MbWebViewMng;

// The web view screen's buttons; "CloseBtn" slides the screen out.
class MbWebViewMenu final : public Component {
  public:
    MbWebViewMng* Mng = nullptr;

    void fields(FieldBinder& b) override;
    void onTap() override;
    [[nodiscard]] const char* typeName() const override { return "MbWebViewMenu"; }
};

} // namespace qb
