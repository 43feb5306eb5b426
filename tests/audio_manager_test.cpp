/*
 * Drives the game's audio manager through an engine that has no renderer and no sound device,
 * where time moves only when a test runs frames. Launch builds a scene holding the progress store,
 * the manager and a music player, fills the manager's table with synthesized tones, and runs one
 * frame to start it. Tests then ask for sounds or music and read the players back. Effects live in
 * the manager's growing list of players, while music has a player of its own. Launch must come
 * first in a test, since the pointers are null until then.
 */
#include "game/audio/audio_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/audio/player.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "game/audio/audio_state_report.h"
#include "game/audio/synth/wav.h"
#include "game/state/content_loader.h"
#include "game/state/game_manager.h"
#include "state_temp_dir.h"

using engine::audio::Clip;
using engine::audio::Player;

namespace {

// Loaded on the first call and shared by every later launch in the process, which spares each test
// a reload. The static outlives the engines that are handed a reference to it.
const GameContent& Content() {
    static const GameContent content = LoadGameContent(GameContentDir());
    return content;
}

// A quiet sine, the same in both channels. The tests depend on its length, not its pitch: the
// number of frames fixes when a clip that does not loop ends.
std::vector<uint8_t> ToneWav(float seconds) {
    synth::Stereo s(synth::Frames(seconds));
    for (size_t i = 0; i < s.frames(); ++i)
        s.left[i] = s.right[i] = 0.1f * std::sin(0.06f * static_cast<float>(i));
    return synth::EncodeWav(s);
}

// A launch of the game's audio on the virtual clock: the progress store and an audio manager
// whose effect clips have known lengths (Win 1 s; chest N is N tenths of a second).
class AudioManagerTest : public ::testing::Test {
protected:
    // Kept for the whole test, so a second Launch finds what the first one saved. Declared before
    // the engine, it is also destroyed after it.
    TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    // This pointer and the next lead into the current engine's scene, so both go stale when that
    // engine is destroyed. Launch clears them first.
    GameManager* gm = nullptr;
    AudioManager* am = nullptr;

    // Starts the game's audio afresh, and may be called several times in one test. Passing true
    // for soundOnBeforeStart does not switch sound on; it leaves the saved setting as it is.
    void Launch(uint32_t seed = 1, bool soundOnBeforeStart = true) {
        am = nullptr;
        gm = nullptr;
        // The old engine goes before the new one is built, so two never share the data directory
        // or AudioManager::Ins.
        engine.reset();
        engine::EngineConfig config;
        config.withRenderer = false;
        config.withAudio = false;
        config.dataDir = dir.path();
        config.seed = seed;
        engine = std::make_unique<engine::Engine>(config);
        gm = engine->scene().CreateNode("GameManager").AddComponent<GameManager>(Content());
        engine::Node& node = engine->scene().CreateNode("AudioManager");
        am = node.AddComponent<AudioManager>();
        am->musicAudio = engine->scene().CreateNode("Music", &node).AddComponent<Player>();
        auto clip = [&](const char* name, float seconds) {
            return Clip::FromWav(engine->audio(), name, ToneWav(seconds));
        };
        // An effect plays at its row's volume times VolumeSound, so Win sounds at 0.5 * 0.8 = 0.4.
        // The table must be filled before the first frame starts the manager.
        am->infors = {{SoundType::Win, clip("Win", 1.0f), 0.5f},
                      {SoundType::Roll, clip("Roll", 0.3f), 0.4f},
                      {SoundType::OpenChest1, clip("OpenChest1", 0.1f), 1.0f},
                      {SoundType::OpenChest2, clip("OpenChest2", 0.2f), 1.0f},
                      {SoundType::OpenChest3, clip("OpenChest3", 0.3f), 1.0f},
                      {SoundType::Win, clip("SecondWin", 2.0f), 0.1f}};  // never used
        am->BG1 = clip("BG1", 4.0f);
        am->BG2 = clip("BG2", 5.0f);
        am->InstarLevel = clip("InstarLevel", 6.0f);
        am->VolumeBG = 0.2f;
        am->VolumeSound = 0.8f;
        if (!soundOnBeforeStart) {
            engine->scene().Begin();  // the progress store loads in OnEnable
            // Set after the store has loaded and before the first frame, so the manager already
            // finds sound off when it starts.
            gm->SetIsOnSound(false);
        }
        // The manager starts in this frame, and with sound on it picks and plays a track here.
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(1.0f / 60);
    }
    // Rounds to whole frames of 1/60 s: 1.1 s is 66 frames and 0.05 s is 3.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }
    // Counts effect players only. The music player is not in audios, so running music does not
    // change the result.
    int Busy() const {
        int n = 0;
        for (Player* p : am->audios) n += p->IsPlaying();
        return n;
    }
};

}  // namespace

TEST_F(AudioManagerTest, EffectsGrowToSixPlayersThenFurtherSoundsAreDropped) {
    Launch();
    EXPECT_EQ(AudioManager::Ins, am);
    EXPECT_TRUE(am->audios.empty());
    // All seven calls fall between two frames, so no clip can end and free its player. The seventh
    // finds six busy and is dropped.
    for (int i = 0; i < 7; ++i) am->PlaySound(SoundType::Win);
    EXPECT_EQ(am->audios.size(), 6u);
    EXPECT_EQ(Busy(), 6);
    EXPECT_FLOAT_EQ(am->audios[0]->volume(), 0.5f * 0.8f);  // the first Win row wins
    Seconds(1.1f);
    EXPECT_EQ(Busy(), 0);
    am->PlaySound(SoundType::Win);  // a finished player is reused, none added
    EXPECT_EQ(am->audios.size(), 6u);
    EXPECT_TRUE(am->audios[0]->IsPlaying());
}

TEST_F(AudioManagerTest, RollLoopsOnItsPlayerUntilOffSoundWhileOtherEffectsUseTheRest) {
    Launch();
    am->PlaySound(SoundType::Roll);
    Player* roll = am->audios[0];
    EXPECT_TRUE(roll->loop());
    Seconds(3.0f);  // ten times the clip's length
    EXPECT_TRUE(roll->IsPlaying());
    am->PlaySound(SoundType::Win);
    ASSERT_EQ(am->audios.size(), 2u);
    EXPECT_TRUE(am->audios[1]->IsPlaying());
    am->OffSound();
    EXPECT_EQ(Busy(), 0);
    EXPECT_TRUE(am->musicAudio->IsPlaying()) << "music is not an effect";
    // OffSound silences the effects but leaves the saved setting alone, unlike TurnOffSound.
    EXPECT_TRUE(gm->IsOnSound());
}

TEST_F(AudioManagerTest, ChestSoundPlaysTheOpeningForOneToThreeOnly) {
    Launch();
    am->ChestSound(0);
    // Both sides of the valid range are tried. An index outside it does not even create a player.
    am->ChestSound(4);
    EXPECT_TRUE(am->audios.empty());
    // Chest N is N tenths of a second long: each ends when its own clip does.
    for (int index = 1; index <= 3; ++index) {
        am->ChestSound(index);
        ASSERT_EQ(am->audios.size(), 1u);
        // Checks 0.05 s before and after the clip's end. For index 2, 9 frames reach 0.15 s of a
        // 0.2 s clip, and 6 more reach 0.25 s. Each clip ends before the next begins, so one
        // player serves all three.
        Seconds(0.1f * index - 0.05f);
        EXPECT_TRUE(am->audios[0]->IsPlaying()) << index;
        Seconds(0.1f);
        EXPECT_FALSE(am->audios[0]->IsPlaying()) << index;
    }
}

TEST_F(AudioManagerTest, ASoundWithoutARowIsSilent) {
    Launch();
    // A missing row comes back as an empty one, with a null clip and zero volume, so callers need
    // no separate lookup check.
    EXPECT_EQ(am->GetClip(SoundType::Bonus).clip, nullptr);
    EXPECT_EQ(am->GetClip(SoundType::Bonus).volume, 0.0f);
    am->PlaySound(SoundType::Bonus);
    EXPECT_EQ(Busy(), 0);
}

TEST_F(AudioManagerTest, MusicSetsEachTracksVolumeAndRestartsTheSameTrack) {
    Launch();
    const struct {
        MusicType type;
        const char* clip;
        float volume;
    } tracks[] = {{MusicType::BG1, "BG1", 0.6f},
                  {MusicType::BG2, "BG2", 0.2f},
                  {MusicType::InStarLevel, "InstarLevel", 0.3f}};
    for (const auto& t : tracks) {
        am->PlayMusic(t.type);
        EXPECT_EQ(am->type, t.type);
        EXPECT_EQ(am->musicAudio->clip()->name(), t.clip);
        EXPECT_FLOAT_EQ(am->musicAudio->volume(), t.volume);
        EXPECT_TRUE(am->musicAudio->loop());
    }
    am->PlayMusic(MusicType::BG2);
    Seconds(1.5f);
    // The tolerance is a little over one frame (about 0.017 s).
    EXPECT_NEAR(am->musicAudio->time(), 1.5f, 0.02f);
    am->ChangeMusicVolume();  // ducked to 0.3
    am->PlayMusic(MusicType::BG2);
    EXPECT_NEAR(am->musicAudio->time(), 0.0f, 1e-4f) << "the same track starts again";
    EXPECT_FLOAT_EQ(am->musicAudio->volume(), 0.3f) << "and keeps its volume";
    // The call switches between two levels: the first gave 0.3, this one gives 0.7. Neither is
    // BG2's own 0.2.
    am->ChangeMusicVolume();
    EXPECT_FLOAT_EQ(am->musicAudio->volume(), 0.7f);

    // A value outside the enum is still stored in type, but the clip stays as it was.
    am->PlayMusic(static_cast<MusicType>(7));
    EXPECT_EQ(static_cast<int>(am->type), 7);
    EXPECT_EQ(am->musicAudio->clip()->name(), "BG2") << "not a track: nothing changes";
}

TEST_F(AudioManagerTest, StartPicksBG1OrBG2AtRandom) {
    std::set<MusicType> seen;
    // Fixed seeds keep the run repeatable. With InStarLevel ruled out in each round, two distinct
    // values in the set mean both BG1 and BG2 came up.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        Launch(seed);
        EXPECT_TRUE(am->musicAudio->IsPlaying());
        EXPECT_NE(am->type, MusicType::InStarLevel);
        seen.insert(am->type);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(AudioManagerTest, TurningSoundOffStopsRollAndMusicAndMutesUntilTurnedOn) {
    Launch();
    am->PlaySound(SoundType::Roll);
    am->TurnOffSound();
    EXPECT_FALSE(gm->IsOnSound());
    EXPECT_TRUE(am->isMuteSound && am->isMuteMusic);
    EXPECT_EQ(Busy(), 0);
    EXPECT_FALSE(am->musicAudio->IsPlaying());
    // Requests made while muted are dropped, not queued for later.
    am->PlaySound(SoundType::Win);
    am->PlayMusic(MusicType::InStarLevel);
    EXPECT_EQ(Busy(), 0);
    EXPECT_FALSE(am->musicAudio->IsPlaying());

    am->TurnOnSound();
    EXPECT_TRUE(gm->IsOnSound());
    EXPECT_FALSE(am->isMuteSound || am->isMuteMusic);
    EXPECT_TRUE(am->musicAudio->IsPlaying());
    EXPECT_NE(am->type, MusicType::InStarLevel)
        << "the star track asked for while off is forgotten";
}

TEST_F(AudioManagerTest, StartingWithSoundOffPlaysNothingUntilTurnedOn) {
    Launch(1, /*soundOnBeforeStart=*/false);
    EXPECT_TRUE(am->isMuteSound && am->isMuteMusic);
    EXPECT_FALSE(am->musicAudio->IsPlaying());
    // With sound off, starting does not even give the music player a clip, so TurnOnSound has to
    // choose the track itself.
    EXPECT_EQ(am->musicAudio->clip(), nullptr);
    Launch(2);  // the setting was saved
    EXPECT_FALSE(am->musicAudio->IsPlaying());
    am->TurnOnSound();
    EXPECT_TRUE(am->musicAudio->IsPlaying());
    EXPECT_NE(am->type, MusicType::InStarLevel);
}

TEST_F(AudioManagerTest, TheStateReportsTheMusicTheLoopsAndTheLastEffectsStarted) {
    Launch();
    am->PlayMusic(MusicType::BG2);
    am->PlaySound(SoundType::Roll);
    for (int i = 0; i < 9; ++i) {  // more than are kept, each on a free player
        // Gives chests 1, 2, 3 three times over, so the last is OpenChest3. The 30 frames after
        // each call outlast the longest chest clip (0.3 s), while Roll keeps its own player busy.
        am->ChestSound(1 + i % 3);
        Frames(30);
    }
    nlohmann::ordered_json state;
    ReportAudioState(state);
    const auto& audio = state["audio"];
    EXPECT_EQ(audio["soundOn"], true);
    EXPECT_EQ(audio["music"]["track"], "BG2");
    EXPECT_EQ(audio["music"]["playing"], true);
    // The music loops too, but it is reported under its own key and is not listed here.
    EXPECT_EQ(audio["loops"], nlohmann::json::array({"Roll"}));
    ASSERT_EQ(audio["lastSounds"].size(), AudioManager::kRecentSounds);
    EXPECT_EQ(audio["lastSounds"].back(), "OpenChest3");

    am->TurnOffSound();
    am->PlaySound(SoundType::Win);  // refused: not started
    state = {};
    ReportAudioState(state);
    EXPECT_EQ(state["audio"]["soundOn"], false);
    EXPECT_EQ(state["audio"]["musicOn"], false);
    EXPECT_EQ(state["audio"]["music"]["playing"], false);
    EXPECT_EQ(state["audio"]["loops"], nlohmann::json::array());
    // The list is a history of started sounds: switching sound off does not clear it, and the
    // refused Win is not added.
    EXPECT_EQ(state["audio"]["lastSounds"].back(), "OpenChest3");
}
