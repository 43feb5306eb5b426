// The settings popup: switches that save at once and survive a restart, tilting off putting
// gravity straight down, sound off and on, the rate button and the coin counter around it.
#include <gtest/gtest.h>

#include <tuple>

#include "engine/audio/clip.h"
#include "engine/audio/player.h"
#include "engine/physics/world.h"
#include "game/ads/manager_ads.h"
#include "game/audio/audio_manager.h"
#include "tests/popup_fixture.h"

namespace popup_test {
namespace {

// Checks each switch in two places: the value saved by GameManager and the copy the popup holds.
struct SettingPopup : PopupGame {
    // One look per switch: the on-button while on, the off-object while off.
    void ExpectLooksFollowTheCopies() {
        // Reads the popup's own copies, so a test compares the saved values separately.
        const Setting& p = setting();
        const std::tuple<bool, engine::ui::Button*, engine::Node*> looks[] = {
            {p.isTilt, p.tiltBtn, p.tiltOff},
            {p.isSound, p.soundBtn, p.soundOff},
            {p.isVibra, p.vibraBtn, p.vibraOff}};
        for (const auto& [on, onLook, offLook] : looks) {
            // Exactly one of the two looks may show; with both hidden there would be nothing to
            // press, and with both shown the state would be unclear.
            EXPECT_EQ(Shown(onLook), on);
            EXPECT_EQ(Extension::IsShown(offLook), !on);
        }
    }
};

TEST_F(SettingPopup, EachSwitchFlipsItsLookAndItsSavedValueAndKeepsItOverARestart) {
    struct Case {
        // The member pointers let one loop serve all three switches: one names the saved value's
        // getter, the other the popup's copy.
        const char* id;
        bool (GameManager::*saved)() const;
        bool Setting::*copy;
    };
    const Case cases[] = {{"setting.tilt", &GameManager::IsTilt, &Setting::isTilt},
                          {"setting.sound", &GameManager::IsOnSound, &Setting::isSound},
                          {"setting.vibration", &GameManager::IsVibration, &Setting::isVibra}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each switch gets a folder of its own, so a value saved for one cannot change the start
        // of the next, while the second launch finds what the first one saved.
        const std::string folder = std::string("restart_") + c.id;
        Launch(folder);
        const bool before = (gm().*c.saved)();
        Tap("main.setting");
        ASSERT_TRUE(Shown(&setting()));
        EXPECT_EQ(setting().*c.copy, before);
        Tap(c.id);
        EXPECT_EQ(setting().*c.copy, !before);
        // Read with the popup still open, so the saving cannot depend on closing it.
        EXPECT_EQ((gm().*c.saved)(), !before) << "saved at the press";
        ExpectLooksFollowTheCopies();
        EXPECT_TRUE(Visible(c.id)) << "the other look takes the next press";

        Launch(folder);
        EXPECT_EQ((gm().*c.saved)(), !before);
        Tap("main.setting");
        EXPECT_EQ(setting().*c.copy, !before);
        // This press lands on the look that the first one brought up, so both directions are
        // covered.
        Tap(c.id);
        EXPECT_EQ((gm().*c.saved)(), before) << "and back again";
    }
}

TEST_F(SettingPopup, TiltingOffPutsGravityStraightDownAtOnce) {
    // Makes sure that the single ChangeTilt below turns tilting off rather than on.
    gm().SetIsTilt(true);
    Tap("main.setting");
    // Set to a slant after the popup has opened, so a sideways part left over would show up in the
    // check below.
    engine->physics().SetGravity({6, -7});  // the cup tipped by the device
    setting().ChangeTilt();
    EXPECT_FALSE(gm().IsTilt());
    EXPECT_EQ(engine->physics().gravity(), engine::Vec2(0, Setting::kGravityDown));
}

TEST_F(SettingPopup, SoundOffStopsMusicAndEffectsAndOnStartsAnOrdinaryTrack) {
    AudioManager& audio = *AudioManager::Ins;
    ASSERT_NE(audio.musicAudio, nullptr);
    Tap("main.setting");
    // A looping effect does not run out by itself, so silence afterwards means that it was
    // stopped.
    audio.PlaySound(SoundType::Roll);  // a looping effect
    Tap("setting.sound");
    EXPECT_FALSE(gm().IsOnSound());
    EXPECT_FALSE(audio.musicAudio->IsPlaying());
    for (auto* player : audio.audios) EXPECT_FALSE(player->IsPlaying());
    // Besides stopping what plays, sound off also has to keep new effects from starting.
    audio.PlaySound(SoundType::Win);
    for (auto* player : audio.audios) EXPECT_FALSE(player->IsPlaying()) << "effects are muted";

    Tap("setting.sound");
    EXPECT_TRUE(gm().IsOnSound());
    ASSERT_TRUE(audio.musicAudio->IsPlaying());
    const std::string track = audio.musicAudio->clip()->name();
    // Either track will do, as the test does not fix which of the two is picked.
    EXPECT_TRUE(track == "BG1" || track == "BG2") << track;

    // In a star run the sound comes back with the run's own music.
    gc().isStar = true;
    // Sound is on at this point, so the first tap turns it off and the second brings the music
    // back.
    Tap("setting.sound");
    Tap("setting.sound");
    ASSERT_TRUE(audio.musicAudio->IsPlaying());
    EXPECT_EQ(audio.musicAudio->clip()->name(), "InStarLevel");
}

TEST_F(SettingPopup, HidesTheCoinsWhileOpenRatesWithoutClosingAndClosesWithTheSavedTotal) {
    std::string opened;
    // Takes the place of opening a browser: the address is kept for the check and true reports
    // success.
    ManagerAds::Ins->openUrl = [&](const std::string& url) {
        opened = url;
        return true;
    };
    Tap("main.setting");
    EXPECT_FALSE(Shown(gc().coinsHolder));
    EXPECT_STREQ(popup().OpenPopupName(), "setting");

    Tap("setting.rate");
    // rfind with position 0 matches only at the very start, so this checks the prefix.
    EXPECT_EQ(opened.rfind("https://", 0), 0u) << opened;
    EXPECT_TRUE(Shown(&setting())) << "rating leaves the popup open";

    // Changes the total while the counter is hidden, so the 320 it shows after closing must have
    // been read afresh.
    gm().SetCoins(320);  // paid while the counter was away
    Tap("setting.close");
    EXPECT_FALSE(Shown(&setting()));
    EXPECT_FALSE(Shown(&popup()));
    EXPECT_TRUE(Shown(gc().coinsHolder));
    EXPECT_EQ(gc().coinsHolder->shown(), 320);
    EXPECT_TRUE(Visible("main.check")) << "back in play";
}

}  // namespace
}  // namespace popup_test
