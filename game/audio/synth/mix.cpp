/*
 * Mixes mono voices and stereo buffers into larger ones, measures and scales the result, and
 * shapes its ends. The Add functions accumulate, so whatever `out` already holds stays in the mix,
 * and none of them grows it: what runs past the end is cut or wrapped. Decibel levels become
 * factors through DbToGain, and both the normaliser and the trimmer work relative to Peak.
 */
#include "game/audio/synth/mix.h"

#include <algorithm>
#include <cmath>

#include "game/audio/synth/envelope.h"

namespace synth {

// 20 dB is a factor of ten in amplitude: 0 gives 1 and -6 gives about 0.501.
float DbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

namespace {

// Equal-power pan gains, both 1 in the centre.
void PanGains(float gain, float pan, float& left, float& right) {
    // Maps -1..1 to 0..π/2, where cos² + sin² = 1 keeps the summed power constant. The √2 lifts
    // the centre to unity, so a hard pan reaches about 1.41 times `gain` on its side.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * static_cast<float>(M_PI) / 4.0f;
    left = gain * std::cos(angle) * static_cast<float>(M_SQRT2);
    right = gain * std::sin(angle) * static_cast<float>(M_SQRT2);
}

}  // namespace

void AddMono(Mono& out, const Mono& voice, size_t at, float gain, bool wrap) {
    const size_t n = out.size();
    if (n == 0) return;
    // Only a wrapping start is folded into range: 250 in a buffer of 100 begins at 50. An
    // unwrapped start past the end stops the loop at its first sample.
    size_t j = wrap ? at % n : at;
    for (float x : voice) {
        if (j >= n) {
            if (!wrap) break;
            j = 0;
        }
        out[j++] += gain * x;
    }
}

void AddPanned(Stereo& out, const Mono& line, float gain, float pan) {
    float gl, gr;
    PanGains(gain, pan, gl, gr);
    const size_t n = std::min(out.frames(), line.size());
    for (size_t i = 0; i < n; ++i) {
        out.left[i] += gl * line[i];
        out.right[i] += gr * line[i];
    }
}

void AddVoice(Stereo& out, const Mono& voice, size_t at, float gain, float pan, bool wrap) {
    const size_t n = out.frames();
    if (n == 0) return;
    float gl, gr;
    PanGains(gain, pan, gl, gr);
    size_t j = wrap ? at % n : at;
    for (float x : voice) {
        if (j >= n) {
            if (!wrap) break;
            // Wrapping inside the loop lets a voice longer than the buffer go round several times,
            // adding onto itself.
            j = 0;
        }
        out.left[j] += gl * x;
        out.right[j] += gr * x;
        ++j;
    }
}

void AddStereo(Stereo& out, const Stereo& src, size_t at, float gain, bool wrap) {
    const size_t n = out.frames();
    if (n == 0) return;
    size_t j = wrap ? at % n : at;
    for (size_t i = 0; i < src.frames(); ++i, ++j) {
        if (j >= n) {
            if (!wrap) break;
            j = 0;
        }
        out.left[j] += gain * src.left[i];
        out.right[j] += gain * src.right[i];
    }
}

float Peak(const Stereo& s) {
    float p = 0;
    for (size_t i = 0; i < s.frames(); ++i)
        p = std::max({p, std::fabs(s.left[i]), std::fabs(s.right[i])});
    return p;
}

float Rms(const Stereo& s) {
    if (s.frames() == 0) return 0;
    // Summed in double, since a float total would lose small squares late in a long buffer.
    double sum = 0;
    for (size_t i = 0; i < s.frames(); ++i)
        sum += double(s.left[i]) * s.left[i] + double(s.right[i]) * s.right[i];
    return static_cast<float>(std::sqrt(sum / (2.0 * s.frames())));
}

void Scale(Stereo& s, float gain) {
    for (size_t i = 0; i < s.frames(); ++i) {
        s.left[i] *= gain;
        s.right[i] *= gain;
    }
}

void NormalizePeak(Stereo& s, float peakDb) {
    const float p = Peak(s);
    // Silence would divide by zero. Otherwise a peak of 0.25 with a target of 0 dB gives a gain of
    // 4.
    if (p > 0) Scale(s, DbToGain(peakDb) / p);
}

void FadeIn(Stereo& s, float seconds) {
    const size_t n = std::min(Frames(seconds), s.frames());
    for (size_t i = 0; i < n; ++i) {
        const float g = Ramp(static_cast<float>(i) / kSampleRateF, seconds);
        s.left[i] *= g;
        s.right[i] *= g;
    }
}

void FadeOut(Stereo& s, float seconds) {
    const size_t total = s.frames();
    const size_t n = std::min(Frames(seconds), total);
    for (size_t i = 0; i < n; ++i) {
        // i counts back from the last frame, which becomes exactly zero.
        const float g = Ramp(static_cast<float>(i) / kSampleRateF, seconds);
        s.left[total - 1 - i] *= g;
        s.right[total - 1 - i] *= g;
    }
}

void FadeTail(Mono& m, float seconds) {
    const size_t n = std::min(Frames(seconds), m.size());
    for (size_t i = 0; i < n; ++i)
        m[m.size() - 1 - i] *= Ramp(static_cast<float>(i) / kSampleRateF, seconds);
}

void TrimTail(Stereo& s, float floorDb, float keep) {
    // The floor is relative to the buffer's own peak: a peak of 0.5 and -60 dB give 0.0005.
    const float floor = DbToGain(floorDb) * Peak(s);
    size_t last = 0;
    for (size_t i = 0; i < s.frames(); ++i)
        if (std::fabs(s.left[i]) > floor || std::fabs(s.right[i]) > floor) last = i;
    // Never lengthens the buffer. Silence leaves `last` at 0, so one frame plus `keep` remains.
    s.Resize(std::min(s.frames(), last + 1 + Frames(keep)));
}

}  // namespace synth
