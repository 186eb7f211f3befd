#pragma once

#include <SDL_mixer.h>

namespace qb {

// SDL2_mixer's functions, looked up when the sound starts instead of linked at the game's start: the library
// and the dozen it brings (decoders of music formats the game never plays, a synthesiser) cost a tenth of the
// instructions before the first frame, and the title needs no sound.
class SdlMixerLibrary {
  public:
    // Loaded on the first call; null when the library or one of its functions cannot be found (said once in
    // the log), and the game plays without sound.
    static const SdlMixerLibrary* get();

#define QB_MIXER_FUNCTIONS(X)                                                                                \
    X(Mix_Init)                                                                                              \
    X(Mix_Quit)                                                                                              \
    X(Mix_OpenAudio)                                                                                         \
    X(Mix_CloseAudio)                                                                                        \
    X(Mix_AllocateChannels)                                                                                  \
    X(Mix_LoadWAV)                                                                                           \
    X(Mix_LoadMUS)                                                                                           \
    X(Mix_FreeChunk)                                                                                         \
    X(Mix_FreeMusic)                                                                                         \
    X(Mix_PlayChannel)                                                                                       \
    X(Mix_PlayMusic)                                                                                         \
    X(Mix_HaltChannel)                                                                                       \
    X(Mix_HaltMusic)                                                                                         \
    X(Mix_Volume)                                                                                            \
    X(Mix_VolumeMusic)                                                                                       \
    X(Mix_Playing)                                                                                           \
    X(Mix_PlayingMusic)                                                                                      \
    X(Mix_Pause)                                                                                             \
    X(Mix_PauseMusic)                                                                                        \
    X(Mix_Resume)                                                                                            \
    X(Mix_ResumeMusic)
#define QB_MIXER_MEMBER(name) decltype(&::name) name = nullptr;
    QB_MIXER_FUNCTIONS(QB_MIXER_MEMBER)
#undef QB_MIXER_MEMBER
};

} // namespace qb
