/*
 * Pins down when tweens and sequences start, finish, loop, pause, restart and die, on an engine
 * without renderer or audio whose clock moves only through RunFrame. Tests build tweens with the
 * fixture's Scale helper, put them into a Sequence or play them alone, step frames, and read the
 * node's scale or position. Tween and Sequence objects act as handles: the engine's tween system
 * runs the work and drops it at its end, which is why many tests also check IsActive and the
 * system's count. A sequence is built first and played afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

using namespace engine;
using tween::Ease;
using tween::LoopType;

namespace {

EngineConfig Headless() {
    EngineConfig c;
    c.withRenderer = false;
    c.withAudio = false;
    return c;
}

struct TweenSequenceTest : ::testing::Test {
    Engine engine{Headless()};
    Node& node = engine.scene().CreateNode("n");
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60);
    }
    float scale() const { return node.localScale().x; }
    // Returns the tween unplayed, so the caller can either play it or hand it to a sequence.
    // Linear easing keeps expected values simple: time passed over duration is the share of the
    // way.
    tween::Tween Scale(float to, float seconds) {
        return tween::ScaleTo(node, to, seconds).SetEase(Ease::Linear);
    }
};

}  // namespace

TEST_F(TweenSequenceTest, CallbackAfterAHalfSecondTweenFiresInTheFrameHalfASecondHasPassed) {
    long firedAt = 0, completedAt = 0;
    float scaleAtCallback = 0;
    tween::Sequence seq(engine);
    seq.Append(Scale(2, 0.5f))
        .Join(tween::MoveX(node, 4, 0.25f).SetEase(Ease::Linear))
        .AppendCallback([&] {
            firedAt = engine.frame();
            scaleAtCallback = scale();
        })
        .OnComplete([&] { completedAt = engine.frame(); })
        .Play();
    // The joined move takes 0.25 s beside the 0.5 s scale, so it adds nothing to the length.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
    Frames(15);
    EXPECT_FLOAT_EQ(node.position().x, 4);  // the joined move ran alongside and is done
    EXPECT_NEAR(scale(), 1.5f, 1e-4f);
    // This makes 29 frames, one short of half a second; the callback must wait for the 30th.
    Frames(14);
    EXPECT_EQ(firedAt, 0);
    Frames(1);
    EXPECT_EQ(firedAt, 30);
    EXPECT_EQ(completedAt, 30);
    EXPECT_FLOAT_EQ(scaleAtCallback, 2);
    EXPECT_FALSE(seq.IsActive());  // disposed at its end
    EXPECT_EQ(engine.tweens().count(), 0);
}

TEST_F(TweenSequenceTest, AHalfSecondTweenEndsInTheFrameHalfASecondHasPassedAtAnyFrameTime) {
    struct Case {
        float dt;
        long frames;
    };
    // 0.02 f sums to just under 0.5 in 25 frames; the end must still come in frame 25.
    for (Case c : {Case{1.0f / 60, 30}, Case{1.0f / 30, 15}, Case{0.02f, 25}, Case{0.1f, 5},
                   Case{0.05f, 10}}) {
        SCOPED_TRACE(c.dt);
        long endedAt = 0;
        // The engine's frame counter runs on through all cases, so each end is measured from its
        // own start.
        const long start = engine.frame();
        Scale(2, 0.5f).OnComplete([&] { endedAt = engine.frame() - start; }).Play();
        // The limit of 40 frames ends the loop when completion never comes; endedAt then stays 0
        // and the check fails.
        for (int i = 0; i < 40 && !endedAt; ++i) engine.RunFrame(c.dt);
        EXPECT_EQ(endedAt, c.frames);
    }
}

TEST_F(TweenSequenceTest, AFinishedTweenInARunningSequenceWritesNoMore) {
    tween::Sequence seq(engine);
    seq.Append(Scale(2, 0.25f))
        .AppendCallback([&] {
            // The scale tween ended at 2. Were it still writing while the interval runs, it would
            // overwrite this 5.
            node.SetLocalScale({5, 5, 5});
        })
        .AppendInterval(0.5f)
        .Play();
    // 40 frames are about 0.67 s of the 0.75 s sequence, so it is still in its interval.
    Frames(40);
    EXPECT_TRUE(seq.IsPlaying());
    EXPECT_FLOAT_EQ(scale(), 5);
}

TEST_F(TweenSequenceTest, InsertStartsATweenAtItsTimeAndMayLengthenTheSequence) {
    tween::Sequence seq(engine);
    seq.Append(tween::LocalMoveTo(node, {1, 0, 0}, 1).SetEase(Ease::Linear))
        .Insert(0.5f, Scale(2, 0.25f));
    // The inserted tween ends at 0.5 + 0.25 = 0.75 s, inside the first tween's 1 s, so the length
    // stays 1.
    EXPECT_FLOAT_EQ(seq.Duration(), 1);
    seq.Play();
    Frames(30);
    EXPECT_NEAR(scale(), 1, 1e-3f);
    Frames(15);
    EXPECT_FLOAT_EQ(scale(), 2);
    EXPECT_NEAR(node.localPosition().x, 0.75f, 1e-4f);

    tween::Sequence longer(engine);
    longer.Append(Scale(1, 0.5f)).Insert(2, Scale(3, 0.25f)).Prepend(Scale(1, 0.5f));
    // The insert ends at 2 + 0.25 = 2.25 s, past the appended tween; prepending 0.5 s then shifts
    // everything back, giving 2.75.
    EXPECT_FLOAT_EQ(longer.Duration(), 2.75f);
}

TEST_F(TweenSequenceTest, ATweenAfterACallbackStartsFromWhatTheCallbackSet) {
    // One long frame crosses the first tween's end, the callback and the second tween's start.
    tween::Sequence seq(engine);
    seq.Append(Scale(2, 0.5f))
        .AppendCallback([&] {
            node.SetPosition({5, 0, 0});
        })
        .Append(tween::MoveX(node, 6, 0.5f).SetEase(Ease::Linear))
        .Play();
    // The first tween uses 0.5 s of this frame and the remaining 0.25 s is half of the move. From
    // the callback's 5 towards 6 that gives 5.5; a start value read too early would give another
    // result.
    engine.RunFrame(0.75f);
    EXPECT_FLOAT_EQ(scale(), 2);
    EXPECT_NEAR(node.position().x, 5.5f, 1e-4f);
}

TEST_F(TweenSequenceTest, StartValuesAreReadWhenTheDelayEnds) {
    Scale(2, 0.5f).SetDelay(0.5f).Play();
    Frames(10);
    node.SetLocalScale({1.5f, 1.5f, 1.5f});  // during the delay: the tween has not read it yet
    Frames(35);                              // 0.25 s into the tween
    // 45 frames less the 0.5 s delay leave 0.25 s, half of the tween: from the 1.5 set above
    // towards 2 is 1.75.
    EXPECT_NEAR(scale(), 1.75f, 1e-4f);
}

TEST_F(TweenSequenceTest, KillStopsInPlaceAndOnlyKillWithCompletionFinishes) {
    struct Case {
        bool complete;
        float scaleAfter;
        int callbacks;  // the sequence's callback and its OnComplete
    };
    // Both cases are killed halfway from 1 to 3. A plain kill leaves the scale at 2 and calls
    // nothing; with completion it jumps to 3 and runs the callback and OnComplete.
    for (Case c : {Case{false, 2, 0}, Case{true, 3, 2}}) {
        SCOPED_TRACE(c.complete ? "kill with completion" : "kill");
        node.SetLocalScale(Vec3::One());
        int calls = 0;
        tween::Sequence seq(engine);
        seq.Append(Scale(3, 1)).AppendCallback([&] { ++calls; }).OnComplete([&] { ++calls; });
        seq.Play();
        Frames(30);
        seq.Kill(c.complete);
        Frames(60);
        EXPECT_NEAR(scale(), c.scaleAfter, 1e-4f);
        EXPECT_EQ(calls, c.callbacks);
        EXPECT_FALSE(seq.IsActive());
        EXPECT_EQ(engine.tweens().count(), 0);
    }
}

TEST_F(TweenSequenceTest, PauseHoldsAndPlayResumesWherePaused) {
    auto t = tween::MoveX(node, 1, 1).SetEase(Ease::Linear).Play();
    Frames(30);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Frames(30);
    // The 30 paused frames must not count, so x is still where the first half second left it.
    EXPECT_NEAR(node.position().x, 0.5f, 1e-4f);
    t.Play();
    Frames(15);
    EXPECT_NEAR(node.position().x, 0.75f, 1e-4f);
    EXPECT_TRUE(t.IsPlaying());
}

TEST_F(TweenSequenceTest, RestartPutsStartValuesBackAndWaitsTheDelayAgain) {
    int completions = 0;
    auto t = Scale(2, 1).SetDelay(0.5f).SetAutoKill(false).OnComplete([&] { ++completions; });
    t.Play();
    // 0.5 s of delay and 1 s of tween make exactly 90 frames.
    Frames(90);
    EXPECT_FLOAT_EQ(scale(), 2);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // auto-kill off: it stays for a restart
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    // Checked before any frame runs: Restart itself writes the start value back. The next 30
    // frames then only wait out the delay.
    EXPECT_FLOAT_EQ(scale(), 1);
    Frames(30);
    EXPECT_NEAR(scale(), 1, 1e-3f);
    Frames(30);
    EXPECT_NEAR(scale(), 1.5f, 1e-4f);
    Frames(30);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenSequenceTest, YoyoLoopsPlayEverySecondRoundBackwards) {
    int completions = 0;
    Scale(2, 0.5f).SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++completions; }).Play();
    const float expected[] = {1.5f, 2, 1.5f, 1, 1.5f, 2};  // every 15 frames
    for (float e : expected) {
        // Tested before each step, so completion has to come in the last 15 frames and not at the
        // end of the first or second round.
        EXPECT_EQ(completions, 0);
        Frames(15);
        EXPECT_NEAR(scale(), e, 1e-4f);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine.tweens().count(), 0);
}

TEST_F(TweenSequenceTest, EndlessPulseNeverCompletesUntilKilled) {
    bool completed = false;
    auto pulse =
        Scale(1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    pulse.Play();
    // 600 frames are 20 rounds, an even number, so the scale is back at 1; 15 more frames are half
    // of a swing to 1.2, which reads 1.1.
    Frames(600 + 15);  // ten seconds of half-second swings, then a quarter way up again
    EXPECT_NEAR(scale(), 1.1f, 1e-3f);
    EXPECT_TRUE(pulse.IsPlaying());
    tween::KillAll(node);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_FALSE(completed);
}

TEST_F(TweenSequenceTest, RestartLoopsOfASequenceRewindItsTweensAndRunCallbacksEachRound) {
    int calls = 0, completions = 0;
    tween::Sequence seq(engine);
    // The callback sits at time 0 of the sequence, so it runs as each round begins, whereas
    // OnComplete waits for the last round.
    seq.AppendCallback([&] { ++calls; })
        .Append(Scale(2, 0.5f))
        .SetLoops(3)
        .OnComplete([&] { ++completions; })
        .Play();
    Frames(45);  // a quarter into the second round: rewound to 1, then up again
    EXPECT_NEAR(scale(), 1.5f, 1e-4f);
    EXPECT_EQ(calls, 2);
    Frames(45);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(scale(), 2);
}

TEST_F(TweenSequenceTest, KillAllOnANodeReachesIntoSequences) {
    Node& other = engine.scene().CreateNode("other");
    bool seqDone = false;
    tween::Sequence seq(engine);
    // One sequence holds tweens on two nodes. The joined Scale on `node` is enough for KillAll on
    // that node to take the whole sequence.
    seq.Append(tween::MoveX(other, 1, 1)).Join(Scale(2, 1)).OnComplete([&] { seqDone = true; });
    seq.Play();
    auto own = Scale(3, 1).Play();
    auto elsewhere = tween::ScaleTo(other, 2, 1).Play();
    Frames(1);
    EXPECT_TRUE(engine.tweens().IsTweening(&node));

    // Completing the sequence also finishes its move on the other node, hence x is 1 below, while
    // the separate tween on that node keeps running.
    engine.tweens().KillAll(&node, /*complete=*/true);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(own.IsActive());
    EXPECT_TRUE(elsewhere.IsActive());
    EXPECT_TRUE(seqDone);
    EXPECT_FLOAT_EQ(other.position().x, 1);
    EXPECT_FALSE(engine.tweens().IsTweening(&node));
}

TEST_F(TweenSequenceTest, CallbacksMayKillRestartOrPlayTheirOwnSequence) {
    // Kill from inside: nothing after the callback runs.
    bool done = false;
    tween::Sequence killed(engine);
    // The kill comes before the appended tween has started, so the scale stays 1 and OnComplete is
    // not called.
    killed.AppendCallback([&] { killed.Kill(); }).Append(Scale(2, 0.5f)).OnComplete([&] {
        done = true;
    });
    killed.Play();
    Frames(60);
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_FALSE(done);

    // Restart from OnComplete: it plays again instead of being disposed.
    int rounds = 0;
    tween::Sequence again(engine);
    again.Append(Scale(2, 0.5f)).OnComplete([&] {
        // Restarts after the first and second round only; 30 + 60 frames are three rounds of half
        // a second, after which the sequence is disposed as usual.
        if (++rounds < 3) again.Restart();
    });
    again.Play();
    Frames(30);
    EXPECT_TRUE(again.IsPlaying());
    Frames(60);
    EXPECT_EQ(rounds, 3);
    EXPECT_FALSE(again.IsActive());

    // A tween started from a callback takes its first step in the next frame.
    node.SetLocalScale(Vec3::One());
    // Lives outside the callback so that the handle remains after the callback has returned.
    tween::Tween follow;
    tween::Sequence starter(engine);
    starter.AppendCallback([&] { follow = Scale(2, 0.5f).Play(); }).Play();
    Frames(1);
    EXPECT_FLOAT_EQ(scale(), 1);
    Frames(30);
    EXPECT_FLOAT_EQ(scale(), 2);
}

TEST_F(TweenSequenceTest, TweensKeepRunningOnAnInactiveNode) {
    bool done = false;
    // Switching the node off must not stop its tweens, which the engine runs and not the node.
    node.SetActive(false);
    Scale(2, 0.5f).OnComplete([&] { done = true; }).Play();
    Frames(30);
    EXPECT_FLOAT_EQ(scale(), 2);
    EXPECT_TRUE(done);
}

TEST_F(TweenSequenceTest, HandlesStayInertAfterDisposalAndAfterTheEngine) {
    auto t = Scale(2, 0.1f).Play();
    // 0.1 s is over after 6 frames, so the tween is already disposed and the calls below must do
    // nothing.
    Frames(10);
    EXPECT_FALSE(t.IsActive());
    t.Play();
    t.Restart();
    t.Pause();
    t.Kill(true);
    Frames(10);
    EXPECT_EQ(engine.tweens().count(), 0);

    // A sequence that has started takes no more tweens; a tween in a sequence is not its own.
    auto inner = Scale(3, 0.5f);
    tween::Sequence seq(engine);
    seq.Append(inner).Play();
    // The sequence owns the tween now, so neither call may stop it; the scale still reaches 3
    // below.
    inner.Kill();
    inner.Pause();
    Frames(1);
    seq.Append(Scale(5, 0.5f));
    // The tween to 5 was refused: the length is unchanged and the scale ends at 3.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
    Frames(30);
    EXPECT_FLOAT_EQ(scale(), 3);

    // Both handles are declared outside the block so that they outlive its engine; one has been
    // played, the other only built.
    tween::Sequence outlives;
    tween::Tween built;
    {
        Engine gone(Headless());
        Node& n = gone.scene().CreateNode("n");
        outlives = tween::Sequence(gone);
        outlives.Append(tween::ScaleTo(n, 2, 1)).Play();
        built = tween::ScaleTo(n, 2, 1);
        gone.RunFrame(1.0f / 60);
    }
    // The engine and its node are gone here, so these calls must notice that and touch neither.
    outlives.Kill();
    built.Play();
    EXPECT_FALSE(outlives.IsActive());
    EXPECT_FALSE(built.IsActive());
}
