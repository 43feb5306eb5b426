#pragma once
#include <nlohmann/json.hpp>

/// `audio`: {soundOn, musicOn, music: {track, playing, volume, ducked}, loops, lastSounds} of the
/// audio manager: the track asked for last, whether the music player sounds (never headless: no
/// clips are made), the looping effects sounding now (Pour, Roll) and the last effects started,
/// oldest first.
void ReportAudioState(nlohmann::ordered_json& state);
