#pragma once
#include <cstdint>

/// The game's sound effects, by the moment they are played.
enum class SoundType : int32_t {
    Clear = 0,           // the cup is emptied
    Check = 1,           // the lid closes and the scan begins
    Win = 2,             // the drink passes
    Lose = 3,            // the drink fails
    OpenChest1 = 4,      // a chest opens while three keys are held
    OpenChest2 = 5,      // ... two keys
    OpenChest3 = 6,      // ... one key
    Bonus = 7,           // a floating bonus is tapped
    LoadingStar = 8,     // a star level starts loading
    LevelClear = 9,      // the level clear screen shows
    Roll = 10,           // the lid roulette runs; the only looping sound
    StarLevelDone = 11,  // the star level reward screen shows
    Tap = 12,            // any button is pressed
    Pour = 13            // liquid runs from the pipe; loops while a pour button is held
};
inline constexpr int kSoundTypeCount = 14;

/// The music tracks.
enum class MusicType : int32_t {
    BG1 = 0,  // ordinary background
    BG2 = 1,  // ordinary background
    InStarLevel = 2
};
inline constexpr int kMusicTypeCount = 3;

/// The enum member's name ("Clear", "BG1", ...); also the recording's file name without ".wav".
const char* SoundName(SoundType type);
const char* MusicName(MusicType type);
