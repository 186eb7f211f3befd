// The clipboard of the desktop session, reached through SDL.
#include "platform/sdl/SdlClipboard.h"

#include "platform/core/Log.h"

#include <SDL.h>

namespace qb {

bool SdlClipboard::setText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::error(std::string("The clipboard did not take the text: ") + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace qb
