#include "engine/core/faster_of_two.h"

namespace engine {

void FasterOfTwo::Took(double time) {
    if (step_ < trial_)
        chosenTime_ += time;
    else if (step_ < 2 * trial_)
        otherTime_ += time;
    ++step_;
    if (step_ == 2 * trial_) {
        // A clear win only, so noise does not flip the choice back and forth.
        if (otherTime_ < 0.85 * chosenTime_) chosen_ = !chosen_;
        chosenTime_ = otherTime_ = 0;
    }
    if (step_ >= 2 * trial_ + kept_) step_ = 0;
}

}  // namespace engine
