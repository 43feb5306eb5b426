/*
 * Copies the audio manager's state into a JSON object, changing nothing in the manager. Without a
 * manager it leaves `state` untouched, so the `audio` key is missing rather than empty.
 */
#include "game/audio/audio_state_report.h"

#include <cmath>

#include "engine/audio/player.h"
#include "game/audio/audio_manager.h"
#include "game/audio/sound_recipes.h"

void ReportAudioState(nlohmann::ordered_json& state) {
    const AudioManager* audio = AudioManager::Ins;
    if (!audio) return;
    nlohmann::ordered_json out;
    out["soundOn"] = !audio->isMuteSound;
    out["musicOn"] = !audio->isMuteMusic;
    const engine::audio::Player* music = audio->musicAudio;
    // The volume is rounded to four decimals, as a float 0.3 widened to double would print as
    // 0.30000001192092896.
    out["music"] = {{"track", MusicName(audio->type)},
                    {"playing", music && music->IsPlaying()},
                    {"volume", music ? std::round(double(music->volume()) * 1e4) / 1e4 : 0.0},
                    {"ducked", audio->isDes}};
    nlohmann::ordered_json loops = nlohmann::ordered_json::array();
    for (const AudioInfo& row : audio->infors) {
        if (!row.clip || !SoundLoops(row.type)) continue;
        for (const engine::audio::Player* p : audio->audios)
            if (p->clip() == row.clip && p->IsPlaying()) {
                loops.push_back(SoundName(row.type));
                // One entry per row, even when several players run the same clip.
                break;
            }
    }
    out["loops"] = std::move(loops);
    nlohmann::ordered_json recent = nlohmann::ordered_json::array();
    for (SoundType t : audio->recentSounds()) recent.push_back(SoundName(t));
    out["lastSounds"] = std::move(recent);
    state["audio"] = std::move(out);
}
