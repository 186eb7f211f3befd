// The desktop session's clipboard service, on SDL.
#pragma once

#include "platform/services/Clipboard.h"

namespace qb {

// The desktop's clipboard through SDL; the window's event loop serves it to the programs that paste.
class SdlClipboard final : public Clipboard {
  public:
    bool setText(const std::string& text) override;
};

} // namespace qb
