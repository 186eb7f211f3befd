// The platform of a desktop run that emulates a phone: its folders, its language and the system's browser.
#pragma once

#include "platform/core/Platform.h"
#include "platform/script/AppOptions.h"

#include <string>

namespace qb {

// The platform of a desktop run that emulates a phone: the folders follow the emulated phone's sandbox
// layout under the data folder, and addresses go to the system's browser unless the run is scripted.
class DesktopPlatform final : public Platform {
  public:
    // --data-dir, else $XDG_DATA_HOME/quibbet, else ~/.local/share/quibbet.
    static std::string dataRoot(const AppOptions& options);
    // Fills in the platform's answers and creates its folders.
    static PlatformInfo describe(const AppOptions& options);
    // "ja" for a Japanese locale in LC_ALL, LC_MESSAGES or LANG (the first one set), else "en".
    static std::string systemLanguage();

    DesktopPlatform(PlatformInfo info, bool useSystemBrowser)
        : Platform(std::move(info)), useSystemBrowser_(useSystemBrowser) {}

  protected:
    void openWithSystem(const std::string& url) override;

  private:
    bool useSystemBrowser_;
};

} // namespace qb
