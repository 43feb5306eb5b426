#pragma once

namespace engine {

/// Picks the faster of two ways to do a recurring job by timing them in turn: a few runs the
/// chosen way, as many the other, then the clearly quicker is kept for a long stretch before
/// they are timed again. For work whose best way depends on the moment (threads help an idle
/// machine and hold a busy one back); both ways must give the same result.
class FasterOfTwo {
public:
    explicit FasterOfTwo(int trialRuns = 16, int keptRuns = 600)
        : trial_(trialRuns), kept_(keptRuns) {}

    /// The way for the next run: false the first, true the second.
    bool Second() const { return step_ < trial_ || step_ >= 2 * trial_ ? chosen_ : !chosen_; }
    /// How long the run just made took, in any unit.
    void Took(double time);

private:
    int trial_, kept_;
    bool chosen_ = false;
    int step_ = 0;
    double chosenTime_ = 0, otherTime_ = 0;
};

}  // namespace engine
