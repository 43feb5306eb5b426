/*
 * Checks the easing curves by sampling Evaluate: every ease is held to its end points and its
 * name, then the families are told apart by their values inside the range.
 */
#include <gtest/gtest.h>

#include "engine/tween/ease.h"

using namespace engine::tween;

TEST(TweenEase, EveryEaseStartsAtZeroEndsAtOneWithoutAJump) {
    // The cast relies on the enum running from 0 to kEaseCount - 1 without gaps.
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(e));
        EXPECT_EQ(Evaluate(e, 0), 0.0f);
        EXPECT_EQ(Evaluate(e, 1), 1.0f);
        EXPECT_NEAR(Evaluate(e, 1e-4f), 0.0f, 0.01f);
        EXPECT_NEAR(Evaluate(e, 1 - 1e-4f), 1.0f, 0.01f);
        EXPECT_EQ(EaseFromName(EaseName(e)), e);
    }
    EXPECT_EQ(Evaluate(Ease::OutBack, -3), 0.0f);  // clamped outside 0..1
    EXPECT_EQ(Evaluate(Ease::InBack, 7), 1.0f);
    // Lookup by name is case-sensitive.
    EXPECT_FALSE(EaseFromName("outquad").has_value());
}

TEST(TweenEase, HalfwayValuesTellTheFamiliesApart) {
    struct Case {
        Ease ease;
        float half;
    };
    // Worked by hand: InCubic gives 0.5 cubed, 0.125, and OutCubic mirrors it as 1 - 0.125 =
    // 0.875. The Back values leave 0..1 on purpose, because those curves overshoot.
    const Case cases[] = {
        {Ease::Linear, 0.5f},        {Ease::InQuad, 0.25f},        {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},     {Ease::InCubic, 0.125f},      {Ease::OutCubic, 0.875f},
        {Ease::InQuart, 0.0625f},    {Ease::OutQuart, 0.9375f},    {Ease::InSine, 0.292893f},
        {Ease::OutSine, 0.707107f},  {Ease::InOutSine, 0.5f},      {Ease::InExpo, 0.03125f},
        {Ease::OutExpo, 0.96875f},   {Ease::InBack, -0.0876975f},  {Ease::OutBack, 1.0876975f},
        {Ease::InBounce, 0.234375f}, {Ease::OutBounce, 0.765625f}, {Ease::InOutBounce, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.half, 1e-4f);
    }
    // InOut forms mirror about the middle.
    for (Ease e : {Ease::InOutCubic, Ease::InOutExpo, Ease::InOutBack, Ease::InOutElastic}) {
        SCOPED_TRACE(EaseName(e));
        EXPECT_NEAR(Evaluate(e, 0.3f) + Evaluate(e, 0.7f), 1.0f, 1e-4f);
    }
}
