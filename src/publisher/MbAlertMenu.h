// A button of the publisher service's alerts, which hands its type to the service.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace qb {

// A button of the service's alerts: hands its fixed type text to the service.
class MbAlertMenu final : public Component {
  public:
    std::string type;

    void fields(FieldBinder& b) override;
    void onTap() override;
    [[nodiscard]] const char* typeName() const override { return "MbAlertMenu"; }
};

} // namespace qb
