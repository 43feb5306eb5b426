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
    }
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

std::vector<uint8_t> SoundWav(SoundType type) {
    return synth::EncodeWav(RenderSound(type));
}
std::vector<uint8_t> MusicWav(MusicType type) {
    return synth::EncodeWav(RenderMusic(type));
}
