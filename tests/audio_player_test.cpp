/*
 * Checks the engine's sound players, the loading of WAV bytes into clips, and the choice of sound
 * device. Players are scene components that play tones synthesized here, and tests step whole
 * frames, then ask whether a player still sounds. Most checks fall a few frames before or after a
 * clip's end. The last test stands apart from the fixture: it builds its own engine with an
 * unusable sound driver and expects playback to keep time all the same.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/audio/device.h"
#include "engine/audio/player.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "game/audio/synth/wav.h"

using namespace engine;
using engine::audio::Clip;
using engine::audio::DeviceMode;
using engine::audio::Player;

namespace {

std::vector<uint8_t> ToneWav(float seconds) {
    synth::Stereo s(synth::Frames(seconds));
    for (size_t i = 0; i < s.frames(); ++i)
        s.left[i] = s.right[i] = 0.2f * std::sin(2.0f * 3.14159f * 440.0f * i / 44100.0f);
    return synth::EncodeWav(s);
}

// Runs each case twice: with the mixer on SDL's dummy driver (headless with audio) and with no
// mixer at all. Both follow the game clock, so the same expectations hold.
struct PlayerTest : ::testing::TestWithParam<bool> {
    // Static because it runs while the fixture's members are still being initialised. Headless
    // with audio selects the dummy driver; without audio the device is silent.
    static EngineConfig Config(bool withAudio) {
        EngineConfig c;
        c.headless = true;
        c.withRenderer = false;
        c.withAudio = withAudio;
        return c;
    }
    // Must stay the first member: the clips below are loaded through its audio device, and members
    // are initialised in order. Their destruction runs in reverse, so the fixture lets go of the
    // clips before the engine goes.
    Engine engine{Config(GetParam())};
    std::shared_ptr<Clip> half = Clip::FromWav(engine.audio(), "half", ToneWav(0.5f));
    std::shared_ptr<Clip> tenth = Clip::FromWav(engine.audio(), "tenth", ToneWav(0.1f));

    Player* MakePlayer(const char* name = "player") {
        return engine.scene().CreateNode(name).AddComponent<Player>();
    }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i)
            engine.RunFrame(1.0f / 60);
    }
};

}  // namespace

TEST_P(PlayerTest, DeviceModeFollowsTheConfig) {
    EXPECT_EQ(engine.audio().mode(), GetParam() ? DeviceMode::Dummy : DeviceMode::Silent);
    EXPECT_TRUE(engine.audio().clockDriven());
    ASSERT_TRUE(half);
    EXPECT_NEAR(half->length(), 0.5f, 1e-4f);
    // Only a run with a mixer has a mixer chunk. The length is known either way, which lets a
    // silent run end sounds on time.
    EXPECT_EQ(half->chunk() != nullptr, GetParam());
}

TEST_P(PlayerTest, OneShotEndsAfterItsLengthOnTheGameClock) {
    Player* p = MakePlayer();
    engine.RunFrame(1.0f / 60);
    p->PlayOneShot(half);
    EXPECT_TRUE(p->IsPlaying());
    // 27 frames reach 0.45 s of a 0.5 s clip; the 6 after them reach 0.55 s.
    Seconds(0.45f);
    EXPECT_TRUE(p->IsPlaying());
    Seconds(0.1f);
    EXPECT_FALSE(p->IsPlaying());
}

TEST_P(PlayerTest, LoopPlaysUntilStoppedAndPlayRestartsFromTheBeginning) {
    Player* p = MakePlayer();
    p->SetClip(half);
    p->SetLoop(true);
    p->Play();
    Seconds(2.0f);
    EXPECT_TRUE(p->IsPlaying());
    p->Stop();
    EXPECT_FALSE(p->IsPlaying());

    p->SetLoop(false);
    p->Play();
    Seconds(0.4f);
    p->Play();  // again: the half second counts from here
    // Now 0.7 s after the first Play, which would have ended at 0.5 s, but only 0.3 s after the
    // second. The 0.25 s that follow bring that to 0.55 s, past the end.
    Seconds(0.3f);
    EXPECT_TRUE(p->IsPlaying());
    Seconds(0.25f);
    EXPECT_FALSE(p->IsPlaying());
}

TEST_P(PlayerTest, OneShotsOverlapAndLeaveClipAndLoopAlone) {
    Player* p = MakePlayer();
    p->SetClip(half);
    p->SetLoop(true);
    // Play is not called here, so IsPlaying answers for the one-shots alone. The short one ends at
    // 0.1 s and the long one at 0.5 s, and Stop must end one-shots as well.
    p->PlayOneShot(tenth);
    p->PlayOneShot(half, 0.5f);
    EXPECT_EQ(p->clip(), half);
    EXPECT_TRUE(p->loop());
    Seconds(0.2f);
    EXPECT_TRUE(p->IsPlaying());  // the longer one-shot still sounds
    p->Stop();
    EXPECT_FALSE(p->IsPlaying());
}

TEST_P(PlayerTest, NothingPlaysWithoutAClip) {
    Player* p = MakePlayer();
    // Play has no clip set and PlayOneShot is given null; both do nothing.
    p->Play();
    p->PlayOneShot(nullptr);
    EXPECT_FALSE(p->IsPlaying());
}

TEST_P(PlayerTest, SwitchingTheObjectOffStopsIt) {
    Player* p = MakePlayer();
    p->SetClip(half);
    p->SetLoop(true);
    engine.RunFrame(1.0f / 60);
    p->Play();
    p->node().SetActive(false);
    EXPECT_FALSE(p->IsPlaying());
}

TEST_P(PlayerTest, ChangingTheClipStopsTheOldOne) {
    Player* p = MakePlayer();
    p->SetClip(half);
    p->SetLoop(true);
    p->Play();
    // The new clip does not start by itself; it needs its own Play.
    p->SetClip(tenth);
    EXPECT_FALSE(p->IsPlaying());
}

TEST_P(PlayerTest, VolumeStaysWithinZeroAndOne) {
    Player* p = MakePlayer();
    p->SetVolume(3.0f);
    EXPECT_EQ(p->volume(), 1.0f);
    p->SetVolume(-1.0f);
    EXPECT_EQ(p->volume(), 0.0f);
}

TEST_P(PlayerTest, MixerChannelsGrowAsPlayersAreMadeAndAreReused) {
    std::vector<Player*> players;
    for (int i = 0; i < 10; ++i) {
        players.push_back(MakePlayer());
        players.back()->SetClip(half);
        players.back()->Play();
    }
    // Each player that has called Play holds one channel, so ten players need ten.
    EXPECT_EQ(engine.audio().channelCount(), 10);
    if (GetParam()) {
        // An argument of -1 makes SDL_mixer report its channel count without changing it. This
        // needs an open mixer, hence the condition.
        EXPECT_GE(Mix_AllocateChannels(-1), 10);
    }
    // Finished one-shots give their channels back.
    Seconds(0.6f);
    // The ten players keep their channels after finishing, so these five one-shots raise the count
    // to 15. The next five start once these have ended and reuse their channels; otherwise the
    // count would reach 20.
    for (int i = 0; i < 5; ++i) players[0]->PlayOneShot(tenth);
    Seconds(0.2f);
    for (int i = 0; i < 5; ++i) players[0]->PlayOneShot(tenth);
    EXPECT_EQ(engine.audio().channelCount(), 15);
}

TEST_P(PlayerTest, ACloneCopiesSettingsButIsSilent) {
    Player* p = MakePlayer();
    p->SetClip(half);
    p->SetLoop(true);
    p->SetVolume(0.4f);
    p->Play();
    Node& copy = engine.scene().Clone(p->node());
    Player* q = copy.GetComponent<Player>();
    ASSERT_NE(q, nullptr);
    // Both players share one Clip object. Playback state is not copied, so starting the copy
    // leaves the original playing.
    EXPECT_EQ(q->clip(), half);
    EXPECT_TRUE(q->loop());
    EXPECT_FLOAT_EQ(q->volume(), 0.4f);
    EXPECT_FALSE(q->IsPlaying());
    q->Play();
    EXPECT_TRUE(q->IsPlaying());
    EXPECT_TRUE(p->IsPlaying());
}

TEST_P(PlayerTest, BadWavDataGivesNoClipAndAReason) {
    // A RIFF container whose type is AVI rather than WAVE, so it is refused despite its valid
    // first four bytes.
    const std::vector<uint8_t> junk = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '};
    std::string why;
    EXPECT_EQ(Clip::FromWav(engine.audio(), "junk", junk, &why), nullptr);
    EXPECT_NE(why, "");
    // The failure is also logged under the clip's name, for callers that pass no string for the
    // reason.
    EXPECT_NE(engine.log().recent().find("junk"), std::string::npos);
    std::vector<uint8_t> cut = ToneWav(0.1f);
    cut.resize(30);  // header torn off before the data chunk
    EXPECT_EQ(Clip::FromWav(engine.audio(), "cut", cut, &why), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Audio, PlayerTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "DummyMixer" : "Silent"; });

TEST(AudioDevice, WithoutAUsableDriverTheRunGoesOnSilently) {
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because a later setenv may invalidate the pointer from getenv. Afterwards the pointer
    // only tells whether the variable was set, so that an unset one is removed again.
    const std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        // The inner scope destroys this engine before the variable is restored. SDL reads the
        // variable when audio is opened, so it has to be set before the engine is built.
        EngineConfig c;
        c.headless = false;  // window mode asks for a real device
        c.withRenderer = false;
        Engine engine(c);
        EXPECT_EQ(engine.audio().mode(), DeviceMode::Silent);
        EXPECT_NE(engine.log().recent().find("without sound"), std::string::npos);
        auto clip = Clip::FromWav(engine.audio(), "tone", ToneWav(0.2f));
        ASSERT_TRUE(clip);
        Player* p = engine.scene().CreateNode("p").AddComponent<Player>();
        p->PlayOneShot(clip);
        EXPECT_TRUE(p->IsPlaying());
        // 13 frames are about 0.217 s, one frame past the 0.2 s clip.
        for (int i = 0; i < 13; ++i) engine.RunFrame(1.0f / 60);
        EXPECT_FALSE(p->IsPlaying());
    }
    if (before)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}
