// The scene object through which an ad SDK stand-in runs its work and hears the app's pauses.
#pragma once

#include "platform/core/Component.h"

#include <functional>

namespace qb {

class Engine;

// The scene object through which an ad SDK stand-in runs on the main thread: its queued work every frame
// and the app's pause and resume, also while a full-screen ad holds the game.
class AdSdkHost final : public Component {
  public:
    std::function<void(float)> onFrame;
    std::function<void(bool)> onAppPause;

    void update(float dt) override;
    void onPause(bool paused) override;
    [[nodiscard]] const char* typeName() const override { return "AdSdkHost"; }

    // A new always-active top-level object carrying a host.
    static AdSdkHost& create(Engine& engine, const std::string& objectName);
};

} // namespace qb
