// The camera's size for the screen, the layers' reference size, the menus' places, and the start-up checks.
#include "shell/UiMng.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldBinder.h"
#include "platform/core/Log.h"
#include "publisher/MibracHooks.h"
#include "shell/DataMng.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

namespace qb {

// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables): class-wide by design
UiMng* UiMng::mng = nullptr;
std::vector<const Image*> UiMng::bestNums;
std::vector<const Image*> UiMng::gameNums;
std::vector<const Image*> UiMng::rsltNums;
float UiMng::DispS = 0.0F;
float UiMng::screenH = 0.0F;
float UiMng::scrnHeight = 0.0F;
int UiMng::addTop = 0;
int UiMng::addBot = 0;
bool UiMng::safeArea = false;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

UiMng::~UiMng() {
    // Only the instance that is published clears the pointer; a newer one that has taken over
    // stays reachable.
    if (mng == this) {
        mng = nullptr;
    }
}

void UiMng::resetStatics() {
    mng = nullptr;
    bestNums.clear();
    gameNums.clear();
    rsltNums.clear();
    DispS = 0.0F;
    screenH = 0.0F;
    scrnHeight = 0.0F;
    addTop = 0;
    addBot = 0;
    safeArea = false;
}

void UiMng::fields(FieldBinder& b) {
    b.field("MibracObject", MibracObject);
    b.field("BestNums", BestNums);
    b.field("GameNums", GameNums);
    b.field("RsltNums", RsltNums);
    b.field("StartLogo", StartLogo);
    b.field("StartMenus", StartMenus);
    b.field("HowtoMenus", HowtoMenus);
    b.field("ClctMenus", ClctMenus);
    b.field("GameMenus", GameMenus);
    b.field("pixelsToUnits", pixelsToUnits);
    b.field("Cnvs", Cnvs);
}

// For 1080 by 1920 with target 640 and ppu 100, the height 1137.78 rounds to 1138 and the result
// is 5.69. `width` must not be zero.
float UiMng::orthoSizeFor(int width, int height, int target, float ppu) {
    const float h = static_cast<float>(target) / static_cast<float>(width) * static_cast<float>(height);
    const int saved = std::fegetround();
    // nearbyintf follows the thread's current rounding mode, so that is set for this one call and
    // then put back.
    std::fesetround(FE_TONEAREST);
    const float rounded = std::nearbyintf(h); // halves go to the even neighbour
    std::fesetround(saved);
    return rounded / ppu * 0.5F;
}

void UiMng::awake() {
    mng = this;
    bestNums = BestNums;
    gameNums = GameNums;
    rsltNums = RsltNums;

    Camera& cam = scene().camera();
    const auto W = static_cast<float>(cam.screenWidth);
    const auto H = static_cast<float>(cam.screenHeight);
    cam.orthoSize = orthoSizeFor(cam.screenWidth, cam.screenHeight, targetWidth, pixelsToUnits);
    // For 1080 by 2400, DispS is 3.375, screenH 1422.2 reference pixels and scrnHeight 7.11, half
    // the height in world units. Unlike the camera's size, these are not rounded.
    DispS = std::min(W, H) / (static_cast<float>(targetWidth) * 0.5F);
    screenH = H / DispS * 2.0F;
    scrnHeight = H / DispS / 100.0F;
    for (SceneObject* layer : Cnvs) {
        if (layer != nullptr) {
            layer->referenceResolution = Vec2{static_cast<float>(targetWidth), 960.0F};
        }
    }
    if (!startPublisherService(MibracObject)) {
        // TEMPORARY until the publisher service exists: go straight on as if its checks had passed.
        startRoutine(temporaryStartUp());
    }
}

// Waiting a frame lets a DataMng that wakes after this object publish itself; otherwise AdSetting
// would be skipped.
Routine UiMng::temporaryStartUp() {
    co_await NextFrame{};
    UIControl();
    if (DataMng::mng != nullptr) {
        DataMng::mng->AdSetting();
    }
}

void UiMng::onDestroy() {
    if (mng == this) {
        mng = nullptr;
    }
}

void UiMng::placeY(const std::string& ref, float y) {
    if (ref.empty()) {
        return;
    }
    engine().templates().setNodeY(ref, y);
}

void UiMng::UIControl() {
    // 6.4 is half of 1280 reference pixels at 100 per unit. At 1422.2 pixels the excess is split
    // evenly, and the cast cuts 71.1 to 71. The insets must be set before the placements below,
    // which read them.
    if (scrnHeight > 6.4F) {
        safeArea = true;
        addTop = static_cast<int>((screenH - 1280.0F) * 0.5F);
        addBot = addTop;
    }
    // This compares real device pixels, not reference ones. On a 640 by 960 screen the logo goes
    // to 4.8, the top edge.
    if (scene().camera().screenHeight < 1136) {
        placeY(StartLogo, scrnHeight - static_cast<float>(addTop) / 100.0F);
    }
    // The bottom edge raised by the inset: 0.71 - 7.11 = -6.40, which puts the start menus at
    // -5.40.
    const float bot = static_cast<float>(addBot) / 100.0F - scrnHeight;
    placeY(StartMenus, bot + 1.0F);
    placeY(HowtoMenus, bot + 1.0F);
    placeY(ClctMenus, bot);
    for (const auto& g : GameMenus) {
        placeY(g, bot + 1.0F);
    }
    layOutWebView();
}

} // namespace qb
