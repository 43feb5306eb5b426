/*
 * Splits start-up into back-to-back laps on a steady clock, so the stored laps add up to the
 * total, give or take the rounding in Summary.
 */
#include "engine/core/startup_timeline.h"

#include <cmath>

namespace engine {

namespace {
double Ms(StartupTimeline::Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
}  // namespace

void StartupTimeline::Mark(const std::string& step) {
    const Clock::time_point now = Clock::now();
    steps_.push_back({step, Ms(now - last_)});
    last_ = now;
}

// Runs to the last mark, not to now: time after it is uncounted, and without marks it is 0.
double StartupTimeline::totalMs() const {
    return Ms(last_ - began_);
}

std::string StartupTimeline::Summary() const {
    std::string out = "start-up " + std::to_string(std::lround(totalMs())) + " ms:";
    for (size_t i = 0; i < steps_.size(); ++i)
        out += (i ? ", " : " ") + steps_[i].name + " " + std::to_string(std::lround(steps_[i].ms));
    return out;
}

}  // namespace engine
