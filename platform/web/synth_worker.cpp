// The page's sound worker: synthesizes one recording at a time on a thread of the browser's
// own, away from the game's frames (synth_worker.js carries the messages).
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "game/audio/recording.h"

namespace {

std::vector<uint8_t>& Made() {
    static std::vector<uint8_t> bytes;
    return bytes;
}

}  // namespace

extern "C" {

/// Makes the recording and returns its size in bytes (0 when it is not one of the game's).
EMSCRIPTEN_KEEPALIVE int mixcup_synth_make(int kind, int index) {
    Made() = RecordingWav({static_cast<Recording::Kind>(kind), index});
    return static_cast<int>(Made().size());
}

/// The bytes of the last recording made.
EMSCRIPTEN_KEEPALIVE const uint8_t* mixcup_synth_made() {
    return Made().data();
}

}  // extern "C"
