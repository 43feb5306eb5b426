#pragma once
#include <string>
#include <vector>

#include "game/audio/synth/buffer.h"
#include "game/audio/synth/instruments.h"
#include "game/audio/synth/reverb.h"

namespace synth {

/// One instrument's line in a song.
///
/// `pattern` has one whitespace-separated token per step: a note ("C5", "F#4", "Bb3"), a chord
/// of notes joined by '+' ("C4+E4+G4"), "x" (a drum hit) or "o" (a soft drum hit), "." to hold
/// the previous note one step longer, "-" for silence. A trailing "," makes a note soft. '|'
/// marks bars for the reader and is skipped. The pattern repeats to fill the song.
struct Track {
    Instrument instrument = Instrument::Marimba;
    std::string pattern;
    /// Linear gain.
    float gain = 1;
    /// -1 left .. 1 right.
    float pan = 0;
    /// How much goes to the reverb, 0..1.
    float reverbSend = 0.2f;
    /// How much goes to the echo, 0..1.
    float echoSend = 0;
    /// Slight, deterministic timing and loudness looseness so repeats don't sound mechanical;
    /// 0 is strict.
    float humanize = 0;
};

/// A step-sequenced piece: a tempo, a length in bars and the tracks that play over it.
struct Song {
    /// Beats per minute.
    float bpm = 100;
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    int bars = 8;
    std::vector<Track> tracks;
    ReverbDef reverb;
    EchoDef echo;
    /// dBFS of the loudest sample after mastering.
    float peakDb = -3;

    int steps() const { return bars * beatsPerBar * stepsPerBeat; }
    double seconds() const { return bars * beatsPerBar * 60.0 / bpm; }
};

/// Renders `song` as a loop: exactly `seconds()` long, notes and effect tails that run past the
/// end come back in at the start, so the last frame leads into the first without a step.
Stereo RenderLoop(const Song& song);
/// Renders `song` once, with silence before it and the tails after it (up to `tail` seconds).
Stereo RenderOnce(const Song& song, float tail);

/// A note name such as "C4", "F#5" or "Bb3" to a midi number; -1 when it is not one.
int ParseNote(const std::string& name);

}  // namespace synth
