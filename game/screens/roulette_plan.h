#pragma once
#include <vector>

namespace engine {
class Random;
}

/// One highlight of the lid roulette: wait, then light candidate `candidate`.
struct RouletteStep {
    /// Seconds.
    float wait = 0;
    int candidate = 0;
};

/// The highlights of a draw of `steps` steps over `candidates` locked lids: steps − 1 of them,
/// waiting 1/steps, 1/(steps − 1), ... 1/2 s so the highlight slows down, each a uniform draw
/// that never repeats the candidate before it (the first never repeats candidate 0). The lid won
/// is the last one lit, or candidate 0 when nothing is lit. Empty for fewer than two candidates.
std::vector<RouletteStep> PlanRoulette(int steps, int candidates, engine::Random& random);

/// The candidate a plan ends on.
inline int RouletteWinner(const std::vector<RouletteStep>& plan) {
    return plan.empty() ? 0 : plan.back().candidate;
}
