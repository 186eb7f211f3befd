// A start menu button, whose object name says what it does.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Platform.h"

#include <string>

namespace qb {

struct AppConfig;
class StartMng;
struct Template;

// A start-menu button; what it does depends on its object name.
class StartMenu final : public Component {
  public:
    StartMng* startMng = nullptr;
    const Template* InstGameObj = nullptr;

    void fields(FieldBinder& b) override;
    void onTap() override;
    [[nodiscard]] const char* typeName() const override { return "StartMenu"; }

    // The publisher's app list ("" on iPhone, where the button does nothing).
    static std::string appListUrl(const AppConfig& config, PlatformKind kind);
    static std::string franchiseUrl(const AppConfig& config, PlatformKind kind);
    // The mode in a name "ModeBtn<n>", or -1 when the rest is not a mode number.
    static int modeFromName(const std::string& name);
};

} // namespace qb
