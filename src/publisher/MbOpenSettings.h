// A component kept for layouts that name it; opening the system settings is not offered.
#pragma once

#include "platform/core/Component.h"

namespace qb {

// Kept for layouts that name it; opening the system settings is not offered.
class MbOpenSettings final : public Component {
  public:
    [[nodiscard]] const char* typeName() const override { return "MbOpenSettings"; }

    void Open();
};

} // namespace qb
