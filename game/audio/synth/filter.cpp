#include "game/audio/synth/filter.h"

#include <algorithm>
#include <cmath>

#include "game/audio/synth/buffer.h"

namespace synth {

void LowPass::SetCutoff(float cutoff) {
    const float c = std::clamp(cutoff, 1.0f, kSampleRateF * 0.49f);
    a_ = 1.0f - std::exp(-2.0f * static_cast<float>(M_PI) * c / kSampleRateF);
}

void StateVariable::Set(float cutoff, float q) {
    // Chamberlin's form is stable up to about a sixth of the sample rate.
    const float c = std::clamp(cutoff, 10.0f, kSampleRateF / 6.5f);
    f_ = 2.0f * std::sin(static_cast<float>(M_PI) * c / kSampleRateF);
    damp_ = 1.0f / std::max(q, 0.5f);
}

void StateVariable::Process(float x) {
    low_ += f_ * band_;
    high_ = x - low_ - damp_ * band_;
    band_ += f_ * high_;
}

}  // namespace synth
