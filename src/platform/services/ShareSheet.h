// The platform's share sheet interface, which hands a message, a link and a picture to the system.
#pragma once

#include <string>

namespace qb {

class Scene;

// The platform's share sheet: hands a message, a link and an optional picture file to the system.
class ShareSheet {
  public:
    ShareSheet() = default;
    virtual ~ShareSheet() = default;
    ShareSheet(const ShareSheet&) = delete;
    ShareSheet& operator=(const ShareSheet&) = delete;
    ShareSheet(ShareSheet&&) = delete;
    ShareSheet& operator=(ShareSheet&&) = delete;

    // `imagePath` may be empty (no picture). Nothing is reported back.
    virtual void share(Scene& scene, const std::string& message, const std::string& link,
                       const std::string& imagePath) = 0;
};

} // namespace qb
