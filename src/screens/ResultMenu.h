// A result screen button, whose object name says what it does; the share button shares the result.
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace qb {

struct Template;

// A result-screen button; what it does depends on its object name. The share button runs ShareCtr.
class ResultMenu final : public Component {
  public:
    SceneObject* ResultScene = nullptr;
    // On "ShareBtn": the mark shown while sharing.
    SceneObject* InstGameObj = nullptr;
    // On "ClctBtn": the collection screen.
    const Template* ClctScene = nullptr;

    std::string imagePath;
    std::string TwitMsg;

    void fields(FieldBinder& b) override;
    void onTap() override;
    [[nodiscard]] const char* typeName() const override { return "ResultMenu"; }

    Routine ShareCtr();

    // The prepared text of a share, in the device's language: Japanese on a Japanese device, else English.
    static std::string shareMessage(int mode, float scrTime, int taviCnt, int tomuCnt, bool japanese);
    // Two decimals with thousands grouping: 1234.5 -> "1,234.50".
    static std::string formatSeconds(float seconds);
};

} // namespace qb
