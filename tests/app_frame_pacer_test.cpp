// The window's frame pacing, on a clock of our own.
#include <gtest/gtest.h>

#include <chrono>

#include "app/frame_pacer.h"

namespace {

using app::FramePacer;
using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(AppFramePacer, OnTimeFramesAreExactlyOnePeriodWhateverTheWakeUpJitter) {
    FramePacer pacer(60);
    const FramePacer::Clock::time_point start{std::chrono::hours(3)};
    EXPECT_DOUBLE_EQ(pacer.BeginFrame(start), 1.0 / 60);
    // Woken late by up to a quarter period, as a busy machine does: the game still sees 60 Hz,
    // so a wait of three frames ends on the third frame, as headless.
    const int lateUs[] = {0, 40, 900, 3000, 4100, 15, 2500};
    for (int frame = 1; frame <= 600; ++frame) {
        const auto now = pacer.due() + microseconds(lateUs[frame % 7]);
        ASSERT_EQ(pacer.BeginFrame(now), 1.0 / 60) << "frame " << frame;
    }
    // The due times do not drift with the lateness: 601 frames are due 601 periods in.
    const double dueAfter = std::chrono::duration<double>(pacer.due() - start).count();
    EXPECT_NEAR(dueAfter, 601.0 / 60, 1e-6);
}

TEST(AppFramePacer, ALateFrameKeepsTheBeatAndAStallStartsANewOne) {
    using Duration = FramePacer::Clock::duration;
    const auto period =
        std::chrono::duration_cast<Duration>(std::chrono::duration<double>(1.0 / 60));
    FramePacer pacer(60);
    pacer.BeginFrame(FramePacer::Clock::time_point{});
    const auto beat = pacer.due();
    // Late by half a period: real time for it, and the next comes sooner, on the beat.
    const double late = pacer.BeginFrame(beat + period / 2);
    EXPECT_NEAR(late, 1.5 / 60, 1e-6);
    EXPECT_EQ(pacer.due(), beat + period);
    EXPECT_NEAR(late + pacer.BeginFrame(pacer.due()), 2.0 / 60, 1e-6) << "the clock keeps up";
    // A stall of two periods: the next is due a period after it, not at once.
    const auto stalled = pacer.due() + 2 * period;
    EXPECT_NEAR(pacer.BeginFrame(stalled), 3.0 / 60, 1e-6);
    EXPECT_EQ(pacer.due(), stalled + period) << "no burst of short frames to catch up";
    EXPECT_EQ(pacer.BeginFrame(pacer.due()), 1.0 / 60);
}

TEST(AppFramePacer, TheDisplaysRateSetsThePeriodAndAnUnknownRateIsSixtyHertz) {
    struct Case {
        int hz;
        double period;
    };
    for (Case c : {Case{0, 1.0 / 60}, Case{-1, 1.0 / 60}, Case{60, 1.0 / 60}, Case{75, 1.0 / 75},
                   Case{144, 1.0 / 144}}) {
        FramePacer pacer(c.hz);
        EXPECT_DOUBLE_EQ(pacer.period(), c.period) << c.hz;
    }
}

}  // namespace
