/*
 * Checks keyframe clips played by an Animation component, which poses its own node and the
 * descendants named by each track's path, and calls handlers for named events as playback passes
 * them. The fixture builds a small cup with two clips, and its handlers append event names to a
 * log, so a test can compare both the order and the number of calls. Time moves in frames of 1/60
 * s: 0.25 s is 15 frames and 0.5 s is 30. Handlers may change playback while they run, and several
 * tests depend on that.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/clips/animation.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/tintable.h"

using namespace engine;
using clips::Animation;
using clips::Clip;

namespace {

EngineConfig Headless() {
    EngineConfig c;
    c.withRenderer = false;
    c.withAudio = false;
    return c;
}

// Holds a colour and nothing else. Its red, green and blue differ from one another and from the
// alpha values used, so a fade that touched them would show.
struct FakeTint : Behaviour<FakeTint>, Tintable {
    Color c{0.2f, 0.4f, 0.6f, 1};
    Color tint() const override { return c; }
    void SetTint(Color v) override { c = v; }
};

/// A cup with a lid; "Shut" moves the lid down and fades it in over 0.5 s, with events at the
/// start, twice at 0.25 s and at the end.
struct ClipAnimationTest : ::testing::Test {
    // Comes first because the nodes and components below are references and pointers into its
    // scene.
    Engine engine{Headless()};
    Node& cup = engine.scene().CreateNode("cup");
    Node& lid = engine.scene().CreateNode("Lid", &cup);
    Node& shine = engine.scene().CreateNode("Shine", &lid);
    FakeTint* lidTint = lid.AddComponent<FakeTint>();
    // A second tintable on the same node, to show that an alpha track drives both and not just the
    // first one found.
    FakeTint* lidTint2 = lid.AddComponent<FakeTint>();
    Animation* anim = cup.AddComponent<Animation>();
    std::string log;

    ClipAnimationTest() {
        Clip shut("Shut");
        shut.Position("Lid").Key(0, {0, 4, 0}).Key(0.5f, {0, 2, 0});
        shut.Alpha("Lid").Key(0, 0).Key(0.5f, 1);
        shut.Rotation("Lid/Shine").Key(0, 0).Key(0.5f, 90, tween::Ease::InQuad);
        // Without a path the track moves the animation's own node. Its first key is at 0.25 s,
        // which leaves a stretch with no earlier key to blend from.
        shut.Scale().Key(0.25f, 1).Key(0.5f, 2);
        // B and C share a time and must fire in the order they were added.
        shut.Event(0, "A").Event(0.25f, "B").Event(0.25f, "C").Event(0.5f, "D");
        anim->AddClip(std::move(shut));
        Clip other("Other");
        other.Position("Lid").Key(0, {1, 1, 0}).Key(0.5f, {1, 1, 0});
        other.Event(0.1f, "X");
        anim->AddClip(std::move(other));
        for (const char* name : {"A", "B", "C", "D", "X"})
            anim->SetEventHandler(name, [this, name] { log += name; });
        Frames(1);  // begun and started
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60);
    }
};

}  // namespace

TEST_F(ClipAnimationTest, EventsFireOnceEachInOrderIncludingAtZeroAndAtTheEnd) {
    ASSERT_TRUE(anim->Play("Shut"));
    EXPECT_EQ(log, "");  // events wait for playback to pass them
    Frames(1);
    EXPECT_EQ(log, "A");
    // 14 frames so far, about 0.233 s. The 15th reaches 0.25 s and fires both B and C.
    Frames(13);
    EXPECT_EQ(log, "A");
    Frames(1);
    EXPECT_EQ(log, "ABC");
    Frames(14);
    // After 29 frames the clip still runs; the 30th fires D and ends it.
    EXPECT_TRUE(anim->IsPlaying("Shut"));
    Frames(1);
    EXPECT_EQ(log, "ABCD");
    EXPECT_FALSE(anim->IsPlaying());
    Frames(60);
    EXPECT_EQ(log, "ABCD");
}

TEST_F(ClipAnimationTest, TracksPoseTheNodeAndItsDescendantsAndAlphaReachesEveryTintable) {
    anim->Play("Shut");
    EXPECT_EQ(lid.localPosition(), (Vec3{0, 4, 0}));  // the first pose shows at once
    EXPECT_EQ(lidTint->c.a, 0);
    // Halfway through the clip: y has gone from 4 to 3 and alpha from 0 to 0.5. InQuad squares the
    // progress, so the rotation is 0.5 * 0.5 * 90 = 22.5 degrees.
    Frames(15);
    EXPECT_NEAR(lid.localPosition().y, 3, 1e-3f);
    EXPECT_NEAR(lidTint->c.a, 0.5f, 1e-3f);
    EXPECT_NEAR(lidTint2->c.a, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(lidTint->c.r, 0.2f);               // colour channels untouched
    EXPECT_NEAR(shine.localRotation(), 22.5f, 1e-2f);  // the key's ease bends the segment
    EXPECT_NEAR(cup.localScale().x, 1, 1e-3f);         // before its first key: that key's value
    Frames(30);
    // The clip ended 15 frames ago and its pose is held. The comparison is exact, so the last
    // keys' values must be reached without rounding error.
    EXPECT_EQ(lid.localPosition(), (Vec3{0, 2, 0}));
    EXPECT_EQ(cup.localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(lidTint2->c.a, 1);
}

TEST_F(ClipAnimationTest, AHandlerMayStopReplayPlayAnotherOrSwitchTheNodeOff) {
    struct Case {
        const char* name;
        const char* at;  // the event whose handler acts
        std::function<void(ClipAnimationTest&)> act;
        const char* expected;  // events after a second
        bool playingAfter;
    };
    // C is due at the same moment as B, so its absence from the first three results shows that the
    // handler's action also cancels events still due in that frame. X follows because Other starts
    // from its own beginning.
    const Case cases[] = {
        {"stop", "B", [](auto& t) { t.anim->Stop(); }, "AB", false},
        {"play another", "B", [](auto& t) { t.anim->Play("Other"); }, "ABX", false},
        {"switch off", "B", [](auto& t) { t.cup.SetActive(false); }, "AB", false},
        {"replay at the end", "D",
         [](auto& t) {
             // Replaces itself with a plain logger before replaying, or each end would start
             // another round. Two rounds of 0.5 s just fit into the 60 frames.
             t.anim->SetEventHandler("D", [&t] { t.log += "D"; });
             t.anim->Play("Shut");
         },
         "ABCDABCD", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The switch-off case leaves the cup inactive, and Play is refused on an inactive node.
        cup.SetActive(true);
        anim->SetEventHandler(c.at, [this, &c] {
            log += c.at;
            c.act(*this);
        });
        anim->Play("Shut");
        Frames(60);
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(anim->IsPlaying(), c.playingAfter);
        // The name is copied so that the restored handler does not refer to the case table, which
        // is gone when the test body ends.
        const std::string at = c.at;
        anim->SetEventHandler(c.at, [this, at] { log += at; });
    }
    // Stopped mid-way, the pose stays where the handler left it.
    cup.SetActive(true);
    anim->SetEventHandler("B", [this] { anim->Stop(); });
    anim->Play("Shut");
    Frames(60);
    // B fires at 0.25 s, where y is halfway between 4 and 2.
    EXPECT_NEAR(lid.localPosition().y, 3, 1e-3f);
}

TEST_F(ClipAnimationTest, RelativeTracksMoveFromWhereTheNodeIsWhenPlayed) {
    Clip hop("Hop");
    hop.Position().SetRelative().Key(0, {0, 0, 0}).Key(0.5f, {1, 2, 0});
    hop.Scale().SetRelative().Key(0, 1).Key(0.5f, 0.5f);
    hop.Alpha("Lid").SetRelative().Key(0, 1).Key(0.5f, 0.5f);
    anim->AddClip(std::move(hop));
    cup.SetLocalPosition({3, -1, 0});
    cup.SetLocalScale({2, 4, 1});
    // Set before Play, because relative tracks take their base then. The two tints start from
    // different alphas to show that each keeps its own base.
    lidTint2->c.a = 0.5f;
    anim->Play("Hop");
    Frames(30);
    // Relative positions add, (3, -1) + (1, 2) = (4, 1), while scale and alpha multiply: 4 * 0.5 =
    // 2 and 0.5 * 0.5 = 0.25.
    EXPECT_EQ(cup.localPosition(), (Vec3{4, 1, 0}));
    EXPECT_EQ(cup.localScale(), (Vec3{1, 2, 0.5f}));
    EXPECT_FLOAT_EQ(lidTint->c.a, 0.5f);
    EXPECT_FLOAT_EQ(lidTint2->c.a, 0.25f);
}

TEST_F(ClipAnimationTest, ALoopingClipFiresItsEventsEveryRound) {
    Clip pulse("Pulse");
    pulse.Scale("Lid").Key(0, 1).Key(0.25f, 1.2f).Key(0.5f, 1);
    pulse.Event(0, "A").Event(0.5f, "D").SetLoop(true);
    anim->AddClip(std::move(pulse));
    anim->Play("Pulse");
    Frames(75);  // 1.25 s: three starts, two ends
    // A falls at 0, 0.5 and 1 s, D at 0.5 and 1 s. Where rounds meet, the old round's D comes
    // before the new round's A. Playback then stands 0.25 s into the third round, at the 1.2 key.
    EXPECT_EQ(log, "ADADA");
    EXPECT_NEAR(lid.localScale().x, 1.2f, 1e-3f);
    EXPECT_TRUE(anim->IsPlaying("Pulse"));
}

TEST_F(ClipAnimationTest, MissingClipsNodesAndHandlersWarnAndPlaybackGoesOn) {
    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_NE(engine.log().lastLine().find("Nope"), std::string::npos);
    Clip odd("Odd");
    odd.Position("Nobody").Key(0, {1, 1, 0});
    odd.Event(0, "Unheard").Event(0.1f, "A");
    anim->AddClip(std::move(odd));
    // Only an unknown clip makes Play fail. A track whose node is missing or an event without a
    // handler is logged, and A still fires at 0.1 s.
    EXPECT_TRUE(anim->Play("Odd"));
    Frames(10);
    EXPECT_EQ(log, "A");
    EXPECT_NE(engine.log().recent().find("Nobody"), std::string::npos);
    EXPECT_NE(engine.log().recent().find("Unheard"), std::string::npos);
}

TEST_F(ClipAnimationTest, PlayOnEnablePlaysEachTimeTheNodeComesOn) {
    anim->SetPlayOnEnable("Other");
    cup.SetActive(false);
    EXPECT_FALSE(anim->Play("Shut"));  // refused while off
    cup.SetActive(true);
    EXPECT_TRUE(anim->IsPlaying("Other"));
    Frames(10);
    EXPECT_EQ(log, "X");
    cup.SetActive(false);
    EXPECT_FALSE(anim->IsPlaying());
    cup.SetActive(true);
    Frames(10);
    // The clip was switched off about 0.167 s in, after X at 0.1 s. A second X therefore means it
    // began again from zero rather than resuming.
    EXPECT_EQ(log, "XX");
}

TEST_F(ClipAnimationTest, AClonePlaysTheClipsOnItsOwnPartsWithoutTheTemplatesHandlers) {
    Node& copy = engine.scene().Clone(cup);
    auto* copyAnim = copy.GetComponent<Animation>();
    ASSERT_NE(copyAnim, nullptr);
    ASSERT_NE(copyAnim->GetClip("Shut"), nullptr);
    std::string copyLog;
    copyAnim->SetEventHandler("D", [&] { copyLog += "D"; });
    // A position the clip does not produce, so a track that reached the template's lid instead of
    // the copy's would be noticed.
    lid.SetLocalPosition({9, 9, 0});
    copyAnim->Play("Shut");
    Frames(40);
    EXPECT_EQ(copy.Find("Lid")->localPosition(), (Vec3{0, 2, 0}));
    EXPECT_EQ(lid.localPosition(), (Vec3{9, 9, 0}));
    // The copy passes A, B and C as well, but only D was given a handler on it. The empty template
    // log shows that handlers are not cloned.
    EXPECT_EQ(copyLog, "D");
    EXPECT_EQ(log, "");
}
