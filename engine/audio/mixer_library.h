#pragma once
#include <SDL_mixer.h>

#include <string>

namespace engine::audio {

/// SDL_mixer, opened when a run first asks for sound rather than when the program loads: with
/// its decoders it brings a score of libraries a run without sound (headless) never uses.
struct MixerLibrary {
#define MIXCUP_MIX_FUNCTION(name) decltype(&::name) name = nullptr;
#include "engine/audio/mixer_library_functions.h"
#undef MIXCUP_MIX_FUNCTION

    /// The library, opened once for the whole process; null with `error` set when it cannot be.
    static const MixerLibrary* Get(std::string* error);
};

}  // namespace engine::audio
