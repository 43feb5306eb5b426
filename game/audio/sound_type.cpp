/*
 * Looks up names in tables that must follow the enum's numbering, as the value is the index. A
 * value outside the range gives "" instead of a read past the table.
 */
#include "game/audio/sound_type.h"

const char* SoundName(SoundType type) {
    static const char* names[kSoundTypeCount] = {
        "Clear", "Check",       "Win",        "Lose", "OpenChest1",    "OpenChest2", "OpenChest3",
        "Bonus", "LoadingStar", "LevelClear", "Roll", "StarLevelDone", "Tap",        "Pour"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < kSoundTypeCount ? names[i] : "";
}

const char* MusicName(MusicType type) {
    static const char* names[kMusicTypeCount] = {"BG1", "BG2", "InStarLevel"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < kMusicTypeCount ? names[i] : "";
}
