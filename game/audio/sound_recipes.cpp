/*
 * Maps each effect and track to the recipe that renders it, and encodes the result as WAV bytes.
 * Lengths come from tables of frame counts instead, so asking for one costs no synthesis. The
 * switches go by enum member but the tables by its number, so a new member needs its case, its
 * table entry and the count kept in step.
 */
#include "game/audio/sound_recipes.h"

#include "game/audio/recipes/effects.h"
#include "game/audio/recipes/music.h"
#include "game/audio/synth/wav.h"

synth::Stereo RenderSound(SoundType type) {
    using namespace recipes;
    switch (type) {
        case SoundType::Clear:
            return Pop();
        case SoundType::Check:
            return LidClick();
        case SoundType::Win:
            return RisingChime();
        case SoundType::Lose:
            return FallingTone();
        case SoundType::OpenChest1:
            // The three chests share one recipe and differ only in its argument, 0 to 2.
            return ChestOpening(0);
        case SoundType::OpenChest2:
            return ChestOpening(1);
        case SoundType::OpenChest3:
            return ChestOpening(2);
        case SoundType::Bonus:
            return Sparkle();
        case SoundType::LoadingStar:
            return Whoosh();
        case SoundType::LevelClear:
            return Fanfare();
        case SoundType::Roll:
            return RollTicks();
        case SoundType::StarLevelDone:
            return StarJingle();
        case SoundType::Tap:
            return SoftClick();
        case SoundType::Pour:
            return StreamLoop();
    }
    // A value outside the enum ends here as an empty buffer.
    return {};
}

synth::Stereo RenderMusic(MusicType type) {
    using namespace recipes;
    switch (type) {
        case MusicType::BG1:
            return CalmLoopOne();
        case MusicType::BG2:
            return CalmLoopTwo();
        case MusicType::InStarLevel:
            return StarLoop();
    }
    return {};
}

namespace {
// Frames at 44.1 kHz of each recording as the recipes render it (a test holds them to it).
constexpr int kSoundFrames[kSoundTypeCount] = {
    15933,   // Clear
    12658,   // Check
    114660,  // Win
    73780,   // Lose
    105840,  // OpenChest1
    105840,  // OpenChest2
    105840,  // OpenChest3
    70560,   // Bonus
    66507,   // LoadingStar
    149940,  // LevelClear
    22050,   // Roll
    167668,  // StarLevelDone
    11025,   // Tap
    70560,   // Pour
};
// Each count is exactly the bars with no tail: 12 bars of 4 beats at 90 bpm last 48 · 60 / 90 = 32
// s, and 32 · 44100 = 1411200.
constexpr int kMusicFrames[kMusicTypeCount] = {1411200, 1323000, 1411200};  // BG1, BG2, star
constexpr float kRate = 44100.0f;
}  // namespace

float SoundSeconds(SoundType type) {
    const int i = static_cast<int>(type);
    // Tap gives 11025 / 44100 = 0.25 s. An index outside the table gives 0 instead of a read past
    // its end.
    return i >= 0 && i < kSoundTypeCount ? kSoundFrames[i] / kRate : 0;
}

float MusicSeconds(MusicType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kMusicTypeCount ? kMusicFrames[i] / kRate : 0;
}

// Each call renders from scratch; nothing is kept here.
std::vector<uint8_t> SoundWav(SoundType type) {
    return synth::EncodeWav(RenderSound(type));
}
std::vector<uint8_t> MusicWav(MusicType type) {
    return synth::EncodeWav(RenderMusic(type));
}
