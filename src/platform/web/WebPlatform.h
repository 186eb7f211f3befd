// The platform of the page: the browser's language and time zone, folders in memory and new tabs.
#pragma once

#include "platform/core/Platform.h"

#include <string>

namespace qb {

// The platform of the page: the browser's language and time zone, folders in the page's memory file
// system, and addresses opened in a new browser tab.
class WebPlatform final : public Platform {
  public:
    // Fills in the browser's answers and creates the folders.
    static PlatformInfo describe();
    // "ja" when the browser's preferred language is Japanese, else "en".
    static std::string browserLanguage();

    explicit WebPlatform(PlatformInfo info) : Platform(std::move(info)) {}

  protected:
    void openWithSystem(const std::string& url) override;
};

} // namespace qb
