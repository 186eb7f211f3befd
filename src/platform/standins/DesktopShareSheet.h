// The desktop stand-in of the phone's share sheet.
#pragma once

#include "platform/services/ShareSheet.h"

#include "platform/core/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace qb {

class SceneObject;

// Desktop stand-in for the share sheet: a dialog over the game that shows what would be shared, with a
// close button and, when it was written, the picture. The message goes to the engine's Clipboard service
// when there is one, and the dialog says whether it got there; tests read `shared`.
class DesktopShareSheet final : public ShareSheet {
  public:
    struct Shared {
        std::string message;
        std::string link;
        std::string imagePath;
    };

    std::vector<Shared> shared;

    void share(Scene& scene, const std::string& message, const std::string& link,
               const std::string& imagePath) override;

    static constexpr const char* dialogName = "ShareSheetDialog";
    static constexpr const char* closeName = "ShareSheetClose";
    static constexpr const char* copiedNote = "The message is on the clipboard.";
    static constexpr const char* notCopiedNote = "The message could not be put on the clipboard.";
    // The same notes on a Japanese device: the sheet speaks the device's language.
    static constexpr const char* copiedNoteJa = "メッセージを クリップボードに いれました。";
    static constexpr const char* notCopiedNoteJa = "メッセージを クリップボードに いれられませんでした。";

  private:
    // Far above the content pictures' ids.
    static constexpr int firstPictureId = 1 << 24;
    // Pictures shown by earlier dialogs stay alive: a drawn frame may still refer to them.
    std::vector<std::unique_ptr<Image>> pictures_;

    static SceneObject& addText(Scene& scene, SceneObject& parent, const std::string& text, float y,
                                float size, float height);
    static SceneObject& addBackdrop(Scene& scene);
    static SceneObject& addPanel(Scene& scene, SceneObject& root);
    void addPicture(Scene& scene, SceneObject& panel, const std::string& imagePath,
                    const std::string& pictureName, int width, int height);
    static void addCloseButton(Scene& scene, SceneObject& panel, SceneObject& root, const std::string& label);
};

} // namespace qb
