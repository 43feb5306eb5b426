#pragma once
#include <cstddef>

#include "game/audio/synth/buffer.h"

namespace synth {

/// Adds `voice` into `out` from frame `at`, `gain` times louder, panned -1 (left) .. 1 (right) at
/// equal power. With `wrap` the part past the end comes back in at the start, so a loop's last
/// notes ring on into its first bar; otherwise it is cut.
void AddVoice(Stereo& out, const Mono& voice, size_t at, float gain, float pan, bool wrap = false);
/// Adds `voice` into the mono `out` from frame `at`, with the same wrapping.
void AddMono(Mono& out, const Mono& voice, size_t at, float gain, bool wrap = false);
/// Adds the whole of `line` (as long as `out`) into `out`, panned at equal power.
void AddPanned(Stereo& out, const Mono& line, float gain, float pan);
/// Adds `src` into `out` from frame `at`, with the same wrapping.
void AddStereo(Stereo& out, const Stereo& src, size_t at, float gain, bool wrap = false);

/// Largest absolute sample.
float Peak(const Stereo& s);
/// Root mean square over both channels.
float Rms(const Stereo& s);
/// Scales so the peak sits at `peakDb` dBFS (e.g. -3). Silence stays silence.
void NormalizePeak(Stereo& s, float peakDb);
/// Multiplies by `gain`.
void Scale(Stereo& s, float gain);
/// Raised-cosine fades at the start and end, in seconds.
void FadeIn(Stereo& s, float seconds);
void FadeOut(Stereo& s, float seconds);
/// Raised-cosine fade over the last `seconds` of a mono voice, ending at exactly zero.
void FadeTail(Mono& m, float seconds);
/// Drops the end once everything after stays below `floorDb` dBFS, keeping `keep` seconds of
/// that quiet tail for the fade.
void TrimTail(Stereo& s, float floorDb, float keep);

/// Decibels to a gain factor.
float DbToGain(float db);

}  // namespace synth
