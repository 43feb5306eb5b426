#pragma once

namespace synth {

/// Attack, decay, sustain, release. Times in seconds, sustain as a level 0..1.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.2f;

    /// Level at `t` seconds after note-on for a note held `held` seconds. The release starts from
    /// wherever the level was, so short notes never jump.
    float At(float t, float held) const;
    /// Seconds until the level reaches zero.
    float Length(float held) const { return held + release; }

private:
    float Held(float t) const;
};

/// exp(-t / tau): the natural decay of struck things. `tau` in seconds.
float Decay(float t, float tau);

/// Frequency gliding exponentially from `from` to `to` hertz over `seconds`, then staying.
float Glide(float from, float to, float t, float seconds);

/// Smooth 0→1 ramp over `seconds` (raised cosine), for fades without clicks.
float Ramp(float t, float seconds);

}  // namespace synth
