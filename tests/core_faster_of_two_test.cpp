// The faster of two ways is found by timing both in turn, kept, and given up when the other
// becomes clearly faster.
#include <gtest/gtest.h>

#include "engine/core/faster_of_two.h"

namespace {

// Runs `runs` jobs that take `first` or `second` by the way asked for; the share run the second
// way over the last `tail` of them.
double SecondShare(engine::FasterOfTwo& choice, double first, double second, int runs, int tail) {
    int seconds = 0;
    for (int i = 0; i < runs; ++i) {
        const bool useSecond = choice.Second();
        if (i >= runs - tail) seconds += useSecond;
        choice.Took(useSecond ? second : first);
    }
    return static_cast<double>(seconds) / tail;
}

TEST(FasterOfTwo, KeepsTheClearlyFasterWayAndTurnsWhenTheTimesDo) {
    engine::FasterOfTwo choice(4, 40);
    EXPECT_FALSE(choice.Second()) << "the first way to begin with";
    EXPECT_GT(SecondShare(choice, 2.0, 1.0, 200, 100), 0.8) << "the second is twice as fast";
    EXPECT_LT(SecondShare(choice, 1.0, 3.0, 200, 100), 0.2) << "now the first is";
    EXPECT_LT(SecondShare(choice, 1.0, 0.95, 200, 100), 0.2) << "a near tie keeps the first";
}

}  // namespace
