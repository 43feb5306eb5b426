#pragma once
#include <cstdint>
#include <vector>

#include "game/audio/sound_type.h"

/// One of the game's recordings, an effect or a music track, named by plain numbers so it can
/// be asked for across a thread or a page's worker.
struct Recording {
    enum class Kind : int32_t { Effect = 0, Music = 1 };
    Kind kind = Kind::Effect;
    int32_t index = 0;  // a SoundType or a MusicType

    static Recording Of(SoundType type) { return {Kind::Effect, static_cast<int32_t>(type)}; }
    static Recording Of(MusicType type) { return {Kind::Music, static_cast<int32_t>(type)}; }
    bool valid() const {
        return index >= 0 && index < (kind == Kind::Music ? kMusicTypeCount : kSoundTypeCount);
    }
};

/// Its file name without ".wav" ("Tap", "BG1").
const char* RecordingName(Recording recording);
/// Synthesizes it as WAV bytes; empty when it is not one of the game's.
std::vector<uint8_t> RecordingWav(Recording recording);
