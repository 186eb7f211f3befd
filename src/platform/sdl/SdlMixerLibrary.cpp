// Loading SDL2_mixer and looking up its functions, once, when the sound starts.
#include "platform/sdl/SdlMixerLibrary.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace qb {

namespace {

// Opens the SDL2_mixer shared object at run time and fills a table of function pointers from it,
// through which callers reach the mixer. get() runs load() on its first call and hands out the
// same pointer from then on. load() passes each entry to lookUp() and gives the table out only if
// every name was found. A failed load is kept too, as a null pointer, and is not tried again.
template <typename Function> bool lookUp(void* library, const char* name, Function& out) {
    out = reinterpret_cast<Function>(SDL_LoadFunction(library, name));
    return out != nullptr;
}

std::unique_ptr<SdlMixerLibrary> load() {
    void* library = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (library == nullptr) {
        Log::error(std::string("Sound is off: cannot load SDL2_mixer: ") + SDL_GetError());
        return nullptr;
    }
    auto mixer = std::make_unique<SdlMixerLibrary>();
    bool complete = true;
    // The lookup stands left of && so that it runs even after an earlier one failed, while
    // `complete` stays false once any name is missing.
    complete = lookUp(library, "Mix_Init", mixer->Mix_Init) && complete;
    complete = lookUp(library, "Mix_Quit", mixer->Mix_Quit) && complete;
    complete = lookUp(library, "Mix_OpenAudio", mixer->Mix_OpenAudio) && complete;
    complete = lookUp(library, "Mix_CloseAudio", mixer->Mix_CloseAudio) && complete;
    complete = lookUp(library, "Mix_AllocateChannels", mixer->Mix_AllocateChannels) && complete;
    complete = lookUp(library, "Mix_LoadWAV", mixer->Mix_LoadWAV) && complete;
    complete = lookUp(library, "Mix_LoadMUS", mixer->Mix_LoadMUS) && complete;
    complete = lookUp(library, "Mix_FreeChunk", mixer->Mix_FreeChunk) && complete;
    complete = lookUp(library, "Mix_FreeMusic", mixer->Mix_FreeMusic) && complete;
    complete = lookUp(library, "Mix_PlayChannel", mixer->Mix_PlayChannel) && complete;
    complete = lookUp(library, "Mix_PlayMusic", mixer->Mix_PlayMusic) && complete;
    complete = lookUp(library, "Mix_HaltChannel", mixer->Mix_HaltChannel) && complete;
    complete = lookUp(library, "Mix_HaltMusic", mixer->Mix_HaltMusic) && complete;
    complete = lookUp(library, "Mix_Volume", mixer->Mix_Volume) && complete;
    complete = lookUp(library, "Mix_VolumeMusic", mixer->Mix_VolumeMusic) && complete;
    complete = lookUp(library, "Mix_Playing", mixer->Mix_Playing) && complete;
    complete = lookUp(library, "Mix_PlayingMusic", mixer->Mix_PlayingMusic) && complete;
    complete = lookUp(library, "Mix_Pause", mixer->Mix_Pause) && complete;
    complete = lookUp(library, "Mix_PauseMusic", mixer->Mix_PauseMusic) && complete;
    complete = lookUp(library, "Mix_Resume", mixer->Mix_Resume) && complete;
    complete = lookUp(library, "Mix_ResumeMusic", mixer->Mix_ResumeMusic) && complete;
    if (!complete) {
        // With several names missing, this shows the error of the last failed lookup, as each
        // failure replaces SDL's message.
        Log::error(std::string("Sound is off: SDL2_mixer lacks a function: ") + SDL_GetError());
        // Nothing keeps a pointer into the unloaded library: the half-filled table is destroyed on
        // return.
        SDL_UnloadObject(library);
        return nullptr;
    }
    // Kept loaded to the end of the process: its clips and device may be freed as late as that.
    return mixer;
}

} // namespace

const SdlMixerLibrary* SdlMixerLibrary::get() {
    // The table is freed with the other statics at exit, so nothing destroyed later may call
    // through it, though the library itself stays loaded.
    static const std::unique_ptr<SdlMixerLibrary> mixer = load();
    return mixer.get();
}

} // namespace qb
