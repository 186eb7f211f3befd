// A loading screen button, which hands its type to the loading screen.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace qb {

// A loading-screen button: hands its type ("start", "privacy", "contact") to the loading screen.
class LoadMenu final : public Component {
  public:
    std::string type;

    void fields(FieldBinder& b) override;
    void onTap() override;
    [[nodiscard]] const char* typeName() const override { return "LoadMenu"; }
};

} // namespace qb
