/*
 * Computes levels and frequencies purely from the time passed in, with nothing kept between calls,
 * so a voice can ask for any moment in any order.
 */
#include "game/audio/synth/envelope.h"

#include <algorithm>
#include <cmath>

namespace synth {

float Adsr::Held(float t) const {
    if (t < attack) return attack > 0 ? t / attack : 1.0f;
    t -= attack;
    if (t < decay) return 1.0f - (1.0f - sustain) * (t / decay);
    return sustain;
}

float Adsr::At(float t, float held) const {
    if (t < 0) return 0;
    if (t < held) return Held(t);
    // With a 0.35 s attack, a note held 0.2 s releases from 0.2 / 0.35 = 0.57, not from 1.
    const float from = Held(held);
    const float r = t - held;
    if (r >= release || release <= 0) return 0;
    // Shaped release: quick at first, then gently to zero.
    const float x = 1.0f - r / release;
    return from * x * x;
}

float Decay(float t, float tau) {
    return t < 0 ? 0 : std::exp(-t / tau);
}

float Glide(float from, float to, float t, float seconds) {
    if (t <= 0 || seconds <= 0) return t <= 0 ? from : to;
    const float x = std::min(t / seconds, 1.0f);
    // Equal times give equal ratios: from 140 to 48 Hz the halfway point is sqrt(140 · 48) = 82
    // Hz. Both ends must be above zero.
    return from * std::pow(to / from, x);
}

float Ramp(float t, float seconds) {
    if (t <= 0) return 0;
    if (t >= seconds) return 1;
    return 0.5f - 0.5f * std::cos(static_cast<float>(M_PI) * t / seconds);
}

}  // namespace synth
