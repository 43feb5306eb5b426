#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace engine {

/// Where start-up's time goes: each step marked as it ends, told as one line once the first
/// frame is on screen ("start-up 241 ms: sdl 14, audio 9, window 38, ...").
class StartupTimeline {
public:
    using Clock = std::chrono::steady_clock;
    explicit StartupTimeline(Clock::time_point began = Clock::now())
        : began_(began), last_(began) {}

    /// The step that has just ended, timed from the previous mark.
    void Mark(const std::string& step);
    double totalMs() const;
    std::string Summary() const;

private:
    struct Step {
        std::string name;
        double ms;
    };
    Clock::time_point began_, last_;
    std::vector<Step> steps_;
};

}  // namespace engine
