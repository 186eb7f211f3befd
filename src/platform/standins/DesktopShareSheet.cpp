// The desktop share sheet: a dialog that shows what would go out, and the message put on the clipboard.
#include "platform/standins/DesktopShareSheet.h"

#include "platform/core/Engine.h"
#include "platform/core/ImageLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/services/Clipboard.h"
#include "platform/standins/OverlayCloseButton.h"

#include <filesystem>
#include <memory>

namespace qb {

namespace {
// Above the ads (2000+): the system's sheet covers everything.
constexpr int dialogSort = 3000;
constexpr Color ink{0.23F, 0.16F, 0.29F, 1.0F};

// The sheet's own words, in the device's language as the phone's sheet has them.
struct SheetTexts {
    const char* title;
    const char* close;
    const char* noPicture;
    const char* picture;
    const char* pictureNotWritten;
    const char* copied;
    const char* notCopied;
};
// Filled by position: the strings here and in textsJa must keep the field order of SheetTexts, or
// a label appears in the wrong place without a compile error.
const SheetTexts textsEn{"Share",
                         "Close",
                         "No picture",
                         "Picture: ",
                         "Picture (not written): ",
                         DesktopShareSheet::copiedNote,
                         DesktopShareSheet::notCopiedNote};
const SheetTexts textsJa{"シェア",
                         "とじる",
                         "がぞうは ありません",
                         "がぞう: ",
                         "がぞう（かけませんでした）: ",
                         DesktopShareSheet::copiedNoteJa,
                         DesktopShareSheet::notCopiedNoteJa};
} // namespace

// Lays one line or block of text on the parent, y being its centre in the parent's space. The
// width of 4.7 leaves 0.45 free on each side of the 5.6 wide panel, and the order of dialogSort +
// 2 draws it over the panel's dialogSort + 1.
SceneObject& DesktopShareSheet::addText(Scene& scene, SceneObject& parent, const std::string& text, float y,
                                        float size, float height) {
    SceneObject& obj = scene.createObject("Text", &parent);
    obj.localPosition = Vec3{0.0F, y, 0.0F};
    obj.size = Vec2{4.7F, height};
    obj.text = std::make_unique<TextElement>();
    obj.text->text = text;
    obj.text->fontSize = size;
    obj.text->color = ink;
    obj.text->sortOrder = dialogSort + 2;
    return obj;
}

// Records the request and tries the clipboard before building anything, because the dialog's note
// depends on how the copy went. Only the message is copied; the link and the picture are just
// shown.
void DesktopShareSheet::share(Scene& scene, const std::string& message, const std::string& link,
                              const std::string& imagePath) {
    shared.push_back(Shared{message, link, imagePath});
    auto* clipboard = scene.engine().service<Clipboard>();
    // False both when the engine has no clipboard service and when setText fails, so the two cases
    // show the same note.
    const bool copied = clipboard != nullptr && clipboard->setText(message);
    const SheetTexts& words = scene.engine().platform().isJapanese() ? textsJa : textsEn;
    const char* note = copied ? words.copied : words.notCopied;
    const std::string pictureName =
        imagePath.empty() ? std::string("none") : std::filesystem::path(imagePath).filename().string();
    // Names what went out, for whoever checks a run by hand; the folder is left out.
    Log::info("Share sheet (desktop stand-in) opened: message \"" + message + "\", picture " + pictureName);

    // The old dialog goes before a new one is made under the same name, so repeated shares don't
    // stack backdrops. Its picture stays in pictures_.
    if (SceneObject* old = scene.findQuiet(dialogName); old != nullptr) {
        scene.destroy(old);
    }
    SceneObject& root = addBackdrop(scene);
    SceneObject& panel = addPanel(scene, root);

    std::string picture = words.noPicture;
    int width = 0;
    int height = 0;
    bool shown = false;
    if (!imagePath.empty()) {
        std::error_code ec;
        // The error_code form doesn't throw: a path that can't be examined counts as not written.
        const bool exists = std::filesystem::is_regular_file(imagePath, ec);
        picture = std::string(exists ? words.picture : words.pictureNotWritten) + pictureName;
        // The size is read only for an existing file, and both sides must be positive because
        // addPicture divides by the picture's height. A file whose size can't be read keeps the
        // "Picture: " caption but gets the layout without a thumbnail.
        shown = exists && ImageLibrary::readPngSize(imagePath, width, height) && width > 0 && height > 0;
    }
    addText(scene, panel, words.title, 2.65F, 0.42F, 0.6F);
    if (!shown) {
        addText(scene, panel, message, 1.45F, 0.27F, 1.8F);
        addText(scene, panel, link, 0.2F, 0.24F, 0.5F);
        addText(scene, panel, picture, -0.45F, 0.24F, 0.5F);
        addText(scene, panel, note, -1.1F, 0.22F, 0.5F);
    } else {
        // The rows move to make room for the thumbnail, which is 1.3 high around y = -0.25 and so
        // spans -0.9 to 0.4. The link above it ends at 0.65 - 0.2 = 0.45 and the caption below
        // starts at -1.15 + 0.175 = -0.975. Changing one height or position means checking its
        // neighbours.
        addText(scene, panel, message, 1.6F, 0.27F, 1.3F);
        addText(scene, panel, link, 0.65F, 0.22F, 0.4F);
        addPicture(scene, panel, imagePath, pictureName, width, height);
        addText(scene, panel, picture, -1.15F, 0.2F, 0.35F);
        addText(scene, panel, note, -1.55F, 0.2F, 0.35F);
    }
    addCloseButton(scene, panel, root, words.close);
}

SceneObject& DesktopShareSheet::addBackdrop(Scene& scene) {
    // A dimmed full-screen backdrop that also takes every tap meant for the game below.
    SceneObject& root = scene.createObject(dialogName);
    // Far larger than the 6.4 unit wide view, so that tall screens are covered too. The collider
    // takes the same size, leaving no undimmed or tappable edge.
    root.size = Vec2{40.0F, 40.0F};
    root.image = std::make_unique<ImageSlot>();
    root.image->solid = true;
    root.image->color = Color{0.1F, 0.07F, 0.15F, 0.55F};
    root.image->sortOrder = dialogSort;
    root.collider = std::make_unique<Collider>();
    root.collider->size = root.size;
    root.collider->sortOrder = dialogSort;
    return root;
}

SceneObject& DesktopShareSheet::addPanel(Scene& scene, SceneObject& root) {
    ImageLibrary& images = scene.engine().images();
    SceneObject& panel = scene.createObject("Panel", &root);
    panel.image = std::make_unique<ImageSlot>();
    panel.size = Vec2{5.6F, 6.4F};
    if (images.has("alert/panel_tall@2x")) {
        panel.image->image = images.find("alert/panel_tall@2x");
    } else {
        // Without the panel image a plain filled rectangle of the same size stands in, so the
        // texts keep a background.
        panel.image->solid = true;
    }
    panel.image->sortOrder = dialogSort + 1;
    return panel;
}

void DesktopShareSheet::addPicture(Scene& scene, SceneObject& panel, const std::string& imagePath,
                                   const std::string& pictureName, int width, int height) {
    // A fresh id per share: the renderer caches pictures by id, and the next share rewrites the file.
    auto shot = std::make_unique<Image>();
    shot->name = "share/" + pictureName;
    shot->path = imagePath;
    shot->width = width;
    shot->height = height;
    // The id comes from the count before this picture is added: 16777216 for the first, 16777217
    // for the second. It stays unique only while pictures_ never shrinks, so removing old entries
    // would need another counter.
    shot->id = firstPictureId + static_cast<int>(pictures_.size());
    SceneObject& thumb = scene.createObject("SharePicture", &panel);
    thumb.localPosition = Vec3{0.0F, -0.25F, 0.0F};
    // One factor for both axes keeps the proportions: a picture 13 units high gets 0.1 and is
    // drawn 1.3 high.
    const float k = 1.3F / shot->worldHeight(); // the same height whatever the screen
    thumb.localScale = Vec3{k, k, 1.0F};
    thumb.image = std::make_unique<ImageSlot>();
    // The slot holds a plain pointer while pictures_ owns the image. Moving the unique_ptr into
    // the vector, or the vector growing later, leaves the image at the same address.
    thumb.image->image = shot.get();
    thumb.image->sortOrder = dialogSort + 2;
    pictures_.push_back(std::move(shot));
}

void DesktopShareSheet::addCloseButton(Scene& scene, SceneObject& panel, SceneObject& root,
                                       const std::string& label) {
    ImageLibrary& images = scene.engine().images();
    // Built apart from the scene and attached at the end, so the image, collider, label and button
    // component are all in place when activate runs.
    auto closeObj = std::make_unique<SceneObject>(scene, closeName);
    closeObj->localPosition = Vec3{0.0F, -2.35F, 0.0F};
    closeObj->size = Vec2{1.8F, 0.88F};
    closeObj->image = std::make_unique<ImageSlot>();
    if (images.has("ui/btn_blank_small@2x")) {
        closeObj->image->image = images.find("ui/btn_blank_small@2x");
    } else {
        closeObj->image->solid = true;
    }
    closeObj->image->sortOrder = dialogSort + 2;
    closeObj->collider = std::make_unique<Collider>();
    closeObj->collider->size = closeObj->size;
    // Above the backdrop's collider, which covers the same spot at dialogSort and would otherwise
    // compete for the tap.
    closeObj->collider->sortOrder = dialogSort + 3;
    closeObj->text = std::make_unique<TextElement>();
    closeObj->text->text = label;
    closeObj->text->fontSize = 0.3F;
    closeObj->text->color = ink;
    closeObj->text->sortOrder = dialogSort + 3;
    auto button = std::make_unique<OverlayCloseButton>();
    // The root rather than the panel, since the backdrop belongs to the root and has to go along
    // with the panel.
    button->target = &root;
    closeObj->addComponent(std::move(button));
    // Taken before the move below, which leaves closeObj empty while activate still needs the
    // object.
    SceneObject* close = closeObj.get();
    scene.attach(std::move(closeObj), &panel);
    scene.activate(*close);
}

} // namespace qb
