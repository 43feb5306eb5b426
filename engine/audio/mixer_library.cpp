#include "engine/audio/mixer_library.h"

#include "engine/core/late_library.h"

namespace engine::audio {

namespace {

struct Loaded {
    MixerLibrary functions;
    std::string error;  // empty when every function was found
};

Loaded Open() {
    Loaded out;
#ifdef __EMSCRIPTEN__
    // The page links SDL_mixer in: there is nothing to open.
#define MIXCUP_MIX_FUNCTION(name) out.functions.name = &::name;
#include "engine/audio/mixer_library_functions.h"
#undef MIXCUP_MIX_FUNCTION
#else
    void* mixer = OpenLateLibrary("libSDL2_mixer-2.0.so.0", out.error);
    if (!mixer) return out;
#define MIXCUP_MIX_FUNCTION(name) FindLateFunction(mixer, out.functions.name, #name, out.error);
#include "engine/audio/mixer_library_functions.h"
#undef MIXCUP_MIX_FUNCTION
#endif
    return out;
}

}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string* error) {
    static const Loaded loaded = Open();  // thread-safe once
    if (!loaded.error.empty()) {
        if (error) *error = loaded.error;
        return nullptr;
    }
    return &loaded.functions;
}

}  // namespace engine::audio
