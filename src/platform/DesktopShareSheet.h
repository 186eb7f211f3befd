#pragma once

#include "platform/ShareSheet.h"

#include "platform/Image.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qb {

class SceneObject;

// Desktop stand-in for the share sheet: a dialog over the game that shows what would be shared, with a
// close button and, when it was written, the picture. The message goes to the clipboard; tests read `shared`.
class DesktopShareSheet final : public ShareSheet {
  public:
    struct Shared {
        std::string message;
        std::string link;
        std::string imagePath;
    };

    std::vector<Shared> shared;
    std::string clipboardText;
    // The host's clipboard, when it has one.
    std::function<void(const std::string&)> clipboard;

    void share(Scene& scene, const std::string& message, const std::string& link,
               const std::string& imagePath) override;

    static constexpr const char* dialogName = "ShareSheetDialog";
    static constexpr const char* closeName = "ShareSheetClose";

  private:
    // Far above the content pictures' ids.
    static constexpr int firstPictureId = 1 << 24;
    // Pictures shown by earlier dialogs stay alive: a drawn frame may still refer to them.
    std::vector<std::unique_ptr<Image>> pictures_;

    static SceneObject& addText(Scene& scene, SceneObject& parent, const std::string& text, float y,
                                float size, float height);
};

} // namespace qb
