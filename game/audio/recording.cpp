/*
 * Sends a Recording to the music or the effect functions by its kind, after checking the index
 * against that kind's count, so the casts only see values the enum has.
 */
#include "game/audio/recording.h"

#include "game/audio/sound_recipes.h"

const char* RecordingName(Recording recording) {
    if (!recording.valid()) return "";
    return recording.kind == Recording::Kind::Music
               ? MusicName(static_cast<MusicType>(recording.index))
               : SoundName(static_cast<SoundType>(recording.index));
}

std::vector<uint8_t> RecordingWav(Recording recording) {
    if (!recording.valid()) return {};
    return recording.kind == Recording::Kind::Music
               ? MusicWav(static_cast<MusicType>(recording.index))
               : SoundWav(static_cast<SoundType>(recording.index));
}
