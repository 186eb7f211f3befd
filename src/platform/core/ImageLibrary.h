// Every picture under the content folder, indexed by name, with its size read from its PNG or WebP header.
#pragma once

#include "platform/core/Image.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qb {

// Every picture under the content folder, indexed by name. Sizes are read from the files' headers at
// start-up; decoding happens in the renderer when a picture is first drawn. The desktop's pictures are PNG;
// the web page's package holds WebP where that is smaller, which the browser decodes.
class ImageLibrary {
  public:
    // Scans `contentDir` recursively for .png and .webp files. Returns false (and logs) when the folder is
    // missing.
    bool scan(const std::string& contentDir);

    // Adds one picture; used by tests that need images without files.
    const Image* add(const std::string& name, int width, int height);

    // Pictures with words have a twin per other language under "<language>/" (images/en/ui/btn_start@2x.png
    // is "en/ui/btn_start@2x"). After setLanguage("en") a look-up of "ui/btn_start@2x" finds that twin; a
    // picture without one, and every picture under any other language, is the layout's own.
    void setLanguage(const std::string& language) { language_ = language; }
    [[nodiscard]] const std::string& language() const { return language_; }

    // Looks a picture up by name ("ui/btn_back@2x", with or without ".png"/".webp"), in the language's
    // version where there is one. Logs and returns null if absent.
    [[nodiscard]] const Image* find(const std::string& name) const;
    [[nodiscard]] bool has(const std::string& name) const;

    // All pictures directly in a folder, sorted by file name: the order is stable across runs and platforms.
    [[nodiscard]] std::vector<const Image*> folder(const std::string& folderName) const;

    [[nodiscard]] std::size_t size() const { return images_.size(); }

    static bool readPngSize(const std::string& path, int& width, int& height);
    static bool readWebpSize(const std::string& path, int& width, int& height);
    // By the file's extension: .webp, else PNG.
    static bool readSize(const std::string& path, int& width, int& height);

  private:
    static std::string normalise(const std::string& name);
    [[nodiscard]] const Image* lookUp(const std::string& name) const;
    std::string language_;
    std::map<std::string, std::unique_ptr<Image>> images_;
    int nextId_ = 1;
};

} // namespace qb
