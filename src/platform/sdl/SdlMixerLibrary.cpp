#include "platform/sdl/SdlMixerLibrary.h"

#include "platform/Log.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace qb {

namespace {

std::unique_ptr<SdlMixerLibrary> load() {
    void* library = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (library == nullptr) {
        Log::error(std::string("Sound is off: cannot load SDL2_mixer: ") + SDL_GetError());
        return nullptr;
    }
    auto mixer = std::make_unique<SdlMixerLibrary>();
    bool complete = true;
#define QB_MIXER_LOOKUP(name)                                                                                \
    mixer->name = reinterpret_cast<decltype(mixer->name)>(SDL_LoadFunction(library, #name));                 \
    complete = complete && mixer->name != nullptr;
    QB_MIXER_FUNCTIONS(QB_MIXER_LOOKUP)
#undef QB_MIXER_LOOKUP
    if (!complete) {
        Log::error(std::string("Sound is off: SDL2_mixer lacks a function: ") + SDL_GetError());
        SDL_UnloadObject(library);
        return nullptr;
    }
    // Kept loaded to the end of the process: its clips and device may be freed as late as that.
    return mixer;
}

} // namespace

const SdlMixerLibrary* SdlMixerLibrary::get() {
    static const std::unique_ptr<SdlMixerLibrary> mixer = load();
    return mixer.get();
}

} // namespace qb
