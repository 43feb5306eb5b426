/*
 * Plans the roulette's waits and candidates, redrawing a candidate that equals the one before.
 */
#include "game/screens/roulette_plan.h"

#include "engine/core/random.h"

std::vector<RouletteStep> PlanRoulette(int steps, int candidates, engine::Random& random) {
    std::vector<RouletteStep> plan;
    // With one candidate each draw would equal `previous`, 0, and the redraw loop would never end.
    if (candidates < 2) return plan;
    int previous = 0;
    for (int n = steps; n > 1; --n) {
        int next = random.Range(0, candidates);
        while (next == previous) next = random.Range(0, candidates);
        previous = next;
        plan.push_back({1.0f / static_cast<float>(n), next});
    }
    return plan;
}
