// A picture resource as the core knows it: its name, file and size.
#pragma once

#include <string>

namespace qb {

// A picture resource. Its pixels live in the renderer; the core only needs its size.
struct Image {
    std::string name; // content-relative name without extension, e.g. "ui/btn_back@2x"
    std::string path; // file on disk
    int width = 0;
    int height = 0;
    float pixelsPerUnit = 100.0F; // "@2x" files are drawn at 200 px per world unit
    int id = 0;                   // stable index, for renderer caches

    [[nodiscard]] float worldWidth() const { return static_cast<float>(width) / pixelsPerUnit; }
    [[nodiscard]] float worldHeight() const { return static_cast<float>(height) / pixelsPerUnit; }
};

} // namespace qb
