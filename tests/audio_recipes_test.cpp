#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/clip.h"
#include "game/audio/audio_manager.h"
#include "game/audio/game_sounds.h"
#include "game/audio/recipes/music.h"
#include "game/audio/sound_recipes.h"
#include "game/audio/synth/mix.h"
#include "game/audio/synth/sequencer.h"

namespace {

// The 16-bit samples of one channel of our own WAV bytes (44-byte header).
std::vector<int> Channel(const std::vector<uint8_t>& wav, int ch) {
    std::vector<int> out;
    for (size_t at = 44 + 2 * ch; at + 1 < wav.size(); at += 4)
        out.push_back(static_cast<int16_t>(wav[at] | (wav[at + 1] << 8)));
    return out;
}

constexpr int kMinus1Dbfs = 29204;  // 32767 · 10^(-1/20)

// The step from the last frame back to the first must look like its neighbours: no larger than
// the largest step among the `span` frames on either side of the seam.
void ExpectSeamless(const std::vector<int>& x, const std::string& name) {
    const size_t n = x.size(), span = 64;
    ASSERT_GT(n, 2 * span);
    int local = 0;
    for (size_t i = n - span; i + 1 < n; ++i) local = std::max(local, std::abs(x[i + 1] - x[i]));
    for (size_t i = 0; i < span; ++i) local = std::max(local, std::abs(x[i + 1] - x[i]));
    const int seam = std::abs(x[0] - x[n - 1]);
    EXPECT_LE(seam, std::max(local, 8)) << name << ": last " << x[n - 1] << " first " << x[0];
}

}  // namespace

TEST(AudioRecipes, EveryEffectIsShortNeverClipsAndStartsAndEndsInSilence) {
    for (int i = 0; i < kSoundTypeCount; ++i) {
        const auto type = static_cast<SoundType>(i);
        SCOPED_TRACE(SoundName(type));
        const std::vector<uint8_t> wav = SoundWav(type);
        engine::audio::WavFormat format;
        std::string why;
        ASSERT_TRUE(engine::audio::ReadWavFormat(wav, format, why)) << why;
        // Runs that hear nothing keep time by the table instead of rendering.
        EXPECT_FLOAT_EQ(format.length(), SoundSeconds(type));
        EXPECT_EQ(format.sampleRate, 44100);
        EXPECT_EQ(format.channels, 2);
        EXPECT_EQ(format.bitsPerSample, 16);
        EXPECT_GT(format.length(), 0.2f);
        EXPECT_LT(format.length(), 4.0f);
        for (int ch = 0; ch < 2; ++ch) {
            const std::vector<int> x = Channel(wav, ch);
            int peak = 0;
            for (int v : x) peak = std::max(peak, std::abs(v));
            EXPECT_LT(peak, kMinus1Dbfs);
            EXPECT_GT(peak, 8000) << "hardly audible";
            if (SoundLoops(type)) {
                ExpectSeamless(x, SoundName(type));
                continue;
            }
            // The sound fades in from silence (no click at the start, though the attack may
            // be quick) and its tail has died under -60 dBFS for the last 2 ms.
            for (size_t k = 0; k < 4; ++k) EXPECT_LT(std::abs(x[k]), 33) << "start frame " << k;
            for (size_t k = 0; k < 88; ++k)
                EXPECT_LT(std::abs(x[x.size() - 1 - k]), 33) << "end frame " << k;
            EXPECT_EQ(x.front(), 0);
            EXPECT_EQ(x.back(), 0);
        }
    }
}

TEST(AudioRecipes, MusicLoopsLastTwentyToFortySecondsAndWrapWithoutAStep) {
    for (int i = 0; i < kMusicTypeCount; ++i) {
        const auto type = static_cast<MusicType>(i);
        SCOPED_TRACE(MusicName(type));
        const std::vector<uint8_t> wav = MusicWav(type);
        const double seconds = (wav.size() - 44) / 4.0 / 44100.0;
        EXPECT_GE(seconds, 20.0);
        EXPECT_LE(seconds, 40.0);
        for (int ch = 0; ch < 2; ++ch) {
            const std::vector<int> x = Channel(wav, ch);
            int peak = 0;
            for (int v : x) peak = std::max(peak, std::abs(v));
            EXPECT_LT(peak, kMinus1Dbfs);
            ExpectSeamless(x, MusicName(type));
        }
    }
}

// The strong form of the seam check: a loop is what the middle of an endless performance sounds
// like, so the single loop must match the second half of the same song played twice over.
TEST(AudioRecipes, ALoopIsTheSecondPassOfTheSongPlayedTwice) {
    for (const synth::Song& song : {recipes::CalmSongOne(), recipes::StarSong()}) {
        const synth::Stereo once = synth::RenderLoop(song);
        synth::Song twice = song;
        twice.bars *= 2;
        const synth::Stereo both = synth::RenderLoop(twice);
        ASSERT_EQ(both.frames(), 2 * once.frames());
        const size_t n = once.frames();
        float worst = 0;
        for (size_t i = 0; i < n; ++i)
            worst = std::max({worst, std::fabs(both.left[n + i] - once.left[i]),
                              std::fabs(both.right[n + i] - once.right[i])});
        EXPECT_LT(worst, 1e-3f) << song.bpm << " bpm";
    }
}

TEST(AudioRecipes, RenderingIsDeterministic) {
    EXPECT_EQ(SoundWav(SoundType::Bonus), SoundWav(SoundType::Bonus));
    EXPECT_EQ(SoundWav(SoundType::Roll), SoundWav(SoundType::Roll));
}

TEST(AudioRecipes, ChestOpeningsRiseFromTheFirstToTheThird) {
    // The brightness (rough pitch) of each opening: zero crossings per second.
    auto crossings = [](SoundType type) {
        const std::vector<int> x = Channel(SoundWav(type), 0);
        int count = 0;
        for (size_t i = 1; i < x.size(); ++i) count += (x[i - 1] < 0) != (x[i] < 0);
        return count;
    };
    const int one = crossings(SoundType::OpenChest1), two = crossings(SoundType::OpenChest2),
              three = crossings(SoundType::OpenChest3);
    EXPECT_LT(one, two);
    EXPECT_LT(two, three);
}

TEST(AudioRecipes, NotesParseByNameAndJunkIsRefused) {
    const struct {
        const char* name;
        int midi;
    } cases[] = {{"C4", 60}, {"A4", 69}, {"F#5", 78}, {"Bb3", 58}, {"C-1", 0},
                 {"H4", -1}, {"C", -1},  {"C#", -1},  {"Cx4", -1}};
    for (const auto& c : cases) EXPECT_EQ(synth::ParseNote(c.name), c.midi) << c.name;
}

// What a player hears: the recording's loudness times the volume it is played at.
static float PlayedRmsDb(const synth::Stereo& s, float volume) {
    return 20 * std::log10(synth::Rms(s) * volume);
}

TEST(AudioBalance, TheThreeTracksPlayWithin2dBAndAPassSoundsAboveAFail) {
    float lo = 200, hi = -200;
    for (int i = 0; i < kMusicTypeCount; ++i) {
        const auto type = static_cast<MusicType>(i);
        const float db = PlayedRmsDb(RenderMusic(type), AudioManager::TrackFactor(type));
        SCOPED_TRACE(std::string(MusicName(type)) + " " + std::to_string(db));
        lo = std::min(lo, db);
        hi = std::max(hi, db);
    }
    EXPECT_LE(hi - lo, 2.0f);
    const float win = PlayedRmsDb(RenderSound(SoundType::Win), EffectVolume(SoundType::Win));
    const float lose = PlayedRmsDb(RenderSound(SoundType::Lose), EffectVolume(SoundType::Lose));
    EXPECT_GT(win, lose);
}

TEST(AudioRecipes, SoundNamesAreTheEnumNames) {
    EXPECT_STREQ(SoundName(SoundType::Clear), "Clear");
    EXPECT_STREQ(SoundName(SoundType::OpenChest3), "OpenChest3");
    EXPECT_STREQ(SoundName(SoundType::StarLevelDone), "StarLevelDone");
    EXPECT_STREQ(MusicName(MusicType::InStarLevel), "InStarLevel");
    EXPECT_STREQ(SoundName(SoundType::Pour), "Pour");
    EXPECT_STREQ(SoundName(static_cast<SoundType>(kSoundTypeCount)), "");
}
