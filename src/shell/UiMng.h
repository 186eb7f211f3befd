// The manager that fits the fixed portrait layout to the device's screen and starts the publisher's checks.
#pragma once

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace qb {

struct Image;
class SceneObject;

// Fits the fixed portrait layout (640 reference pixels wide, 100 per world unit) to the device's screen.
class UiMng final : public Component {
  public:
    UiMng() = default;
    // A scene torn down as a whole frees its objects without onDestroy: `mng` must not outlive this.
    ~UiMng() override;
    UiMng(const UiMng&) = delete;
    UiMng& operator=(const UiMng&) = delete;
    UiMng(UiMng&&) = delete;
    UiMng& operator=(UiMng&&) = delete;

    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): class-wide by design
    static UiMng* mng;
    SceneObject* MibracObject = nullptr;
    std::vector<const Image*> BestNums;
    static std::vector<const Image*> bestNums;
    std::vector<const Image*> GameNums;
    static std::vector<const Image*> gameNums;
    std::vector<const Image*> RsltNums;
    static std::vector<const Image*> rsltNums;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
    // Nodes of other screens' templates, named "Template/path": moving them moves every later screen.
    std::string StartLogo;
    std::string StartMenus;
    std::string HowtoMenus;
    std::string ClctMenus;
    // One game template per mode, each with its own menu group.
    std::vector<std::string> GameMenus;
    static constexpr int targetWidth = 640;
    float pixelsToUnits = 100.0F;
    std::vector<SceneObject*> Cnvs;
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): class-wide by design
    static float DispS;
    static float screenH;
    static float scrnHeight;
    static int addTop;
    static int addBot;
    static bool safeArea;
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

    void fields(FieldBinder& b) override;
    void awake() override;
    void onDestroy() override;
    [[nodiscard]] const char* typeName() const override { return "UiMng"; }

    void UIControl();

    // Half the visible height for a screen, with the height rounded half to even.
    // `target` is the reference width, `ppu` the reference pixels per world unit.
    static float orthoSizeFor(int width, int height, int target, float ppu);
    static void resetStatics();

  private:
    Routine temporaryStartUp();
    void placeY(const std::string& ref, float y);
};

} // namespace qb
