/*
 * Composes three pieces of looping music as text patterns and renders them to stereo. Each song
 * function holds a table of bars and a melody string, and builds one pattern per instrument on a
 * grid of sixteen steps a bar. The pad, bass and broken chords are derived from the same table, so
 * they change harmony together, while the melody is written out by hand and has to be kept in tune
 * with it. The matching loop function renders the song and then passes it through `Master`, which
 * sets the level the manager's volumes rely on.
 */
#include "game/audio/recipes/music.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/audio/synth/mix.h"
#include "game/audio/synth/sequencer.h"

namespace recipes {

using namespace synth;

namespace {

// One bar's harmony: the bass root and the pad's voicing, as midi numbers.
struct Bar {
    int root;
    // Order matters: `ArpPart` raises the first tone for its octave, and the bell part takes the
    // last.
    std::vector<int> chord;
};

// Midi 60 gives C4, from 60 % 12 = 0 and 60 / 12 - 1 = 4. Black keys come out as sharps, so 58 is
// A#3 where a melody would write Bb3. `midi` must not be negative, or the index falls outside the
// table.
std::string Name(int midi) {
    static const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    return std::string(names[midi % 12]) + std::to_string(midi / 12 - 1);
}

// Every copy ends in a space, so results can be joined directly. A count of 0 gives an empty
// string, which `ArpPart` relies on when `hold` is 0.
std::string Repeat(const std::string& token, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += token + " ";
    return out;
}

// The pad holds each bar's chord for the whole bar.
std::string PadPart(const std::vector<Bar>& bars, int steps) {
    std::string out;
    for (const Bar& b : bars) {
        std::string chord;
        for (int m : b.chord) {
            if (!chord.empty()) chord += '+';
            chord += Name(m);
        }
        // The chord itself takes one step and dots fill the rest: {53, 57, 60} with 16 steps
        // becomes F3+A3+C4 and fifteen dots.
        out += chord + " " + Repeat(".", steps - 1) + "| ";
    }
    return out;
}

// Broken chords: `shape` picks chord tones per token (3 = the root an octave up, -1 a rest),
// `up` transposes, `hold` adds steps after each token; odd tokens are played softly.
std::string ArpPart(const std::vector<Bar>& bars, const std::vector<int>& shape, int up, int hold) {
    // An entry fills 1 + `hold` steps, so the shape's size times that must equal the bar: 8
    // entries with `hold` 1, or 16 with `hold` 0.
    std::string out;
    for (const Bar& b : bars) {
        for (size_t i = 0; i < shape.size(); ++i) {
            const int k = shape[i];
            if (k < 0) {
                out += Repeat("-", 1 + hold);
                continue;
            }
            // Any index past the chord takes its lowest tone, not `root`: for {46, {50, 53, 58}} a
            // 3 gives 50 + 12 = 62, a D over a B flat bass.
            const int m = k >= static_cast<int>(b.chord.size()) ? b.chord[0] + 12 : b.chord[k];
            out += Name(m + up) + (i % 2 ? ", " : " ") + Repeat(".", hold);
        }
        out += "| ";
    }
    return out;
}

// The bass: per bar, `shape` tokens are R (root), F (fifth), O (octave), "." or "-".
std::string BassPart(const std::vector<Bar>& bars, const std::string& shape) {
    std::string out;
    for (const Bar& b : bars) {
        for (char c : shape) {
            switch (c) {
                case 'R':
                    out += Name(b.root) + " ";
                    break;
                // The soft root; the comma marks a quiet note, as in `ArpPart`.
                case 'r':
                    out += Name(b.root) + ", ";
                    break;
                case 'F':
                    // A fifth is seven semitones: root 41 (F2) gives 48 (C3).
                    out += Name(b.root + 7) + " ";
                    break;
                case 'O':
                    out += Name(b.root + 12) + ", ";
                    break;
                case '.':
                    out += ". ";
                    break;
                case '-':
                    out += "- ";
                    break;
                // Other characters add no step, so a stray one in a sixteen-character shape would
                // leave every bar short.
                default:
                    break;
            }
        }
        out += "| ";
    }
    return out;
}

// A melody written in eighths, spread onto sixteenth steps.
std::string Eighths(const std::string& melody) {
    std::string out;
    size_t at = 0;
    while (at < melody.size()) {
        while (at < melody.size() && melody[at] == ' ') ++at;
        size_t end = melody.find(' ', at);
        if (end == std::string::npos) end = melody.size();
        const std::string t = melody.substr(at, end - at);
        at = end;
        // Trailing spaces leave an empty token with `at` already at the end, so this also ends the
        // loop.
        if (t.empty()) continue;
        // A bar line takes no time, so it is copied once instead of being doubled.
        if (t == "|") {
            out += "| ";
            continue;
        }
        // A note gets a dot for its second step, while a rest must be written twice. Eight tokens
        // thus fill a sixteen-step bar.
        out += t + (t == "-" ? " - " : " . ");
    }
    return out;
}

// Sets the loudness by RMS so the three tracks sound alike at the manager's volumes, but never
// lets the peak pass `maxPeakDb`.
void Master(Stereo& s, float rmsDb, float maxPeakDb) {
    const float rms = Rms(s);
    // Silence cannot be raised to a level, and this keeps both divisions below away from zero.
    if (rms <= 0) return;
    float gain = DbToGain(rmsDb) / rms;
    // The peak limit wins over the loudness. With an RMS of 0.1 and a peak of 0.8, -17 dB asks for
    // a gain of 1.41, but -1.5 dB allows only 1.05, so the track ends up quieter than its target.
    gain = std::min(gain, DbToGain(maxPeakDb) / Peak(s));
    Scale(s, gain);
}

// The manager plays BG1 at three times the base music volume, InStarLevel at one and a half
// and BG2 at one; the recordings are levelled so that all three come out equally loud, with the
// star track a touch hotter for energy.
constexpr float kBg2Rms = -17.0f;
constexpr float kMaxPeak = -1.5f;

Track Part(Instrument instrument, std::string pattern, float gain, float pan, float reverb,
           float echo = 0, float humanize = 0) {
    return {instrument, std::move(pattern), gain, pan, reverb, echo, humanize};
}

}  // namespace

Song CalmSongOne() {
    // The part builders write one bar per row, so this table, the melody and `song.bars` must
    // agree on twelve.
    const std::vector<Bar> bars = {
        {41, {53, 57, 60}}, {38, {50, 53, 57}}, {46, {50, 53, 58}}, {48, {52, 55, 60}},
        {41, {53, 57, 60}}, {45, {52, 57, 60}}, {46, {50, 53, 58}}, {48, {52, 55, 60}},
        {38, {50, 53, 57}}, {46, {50, 53, 58}}, {43, {50, 55, 58}}, {48, {52, 55, 60}},
    };
    const std::string melody =
        "A4 . C5 . F5 . E5 D5 | D5 . . . A4 . - - | Bb4 . D5 . F5 . D5 C5 | C5 . . . - - G4 A4 | "
        "A4 . C5 . F5 . G5 A5 | A5 . G5 . E5 . C5 . | D5 . F5 . D5 C5 Bb4 . | C5 . . . E5 . G5 . | "
        "F5 . E5 D5 . . A4 . | Bb4 . D5 . F5 . . . | G5 . F5 . D5 . Bb4 . | C5 . . . E4 . G4 . |";
    Song song;
    song.bpm = 90;
    song.bars = 12;
    song.reverb = {0.82f, 0.45f, 0.3f};
    // A beat lasts 60 / 90 = 0.667 s, so the delay is 0.5 s. The 90 repeats `bpm` and must change
    // with it, or the echoes leave the beat.
    song.echo = {60.0f / 90.0f * 0.75f, 0.3f, 0.35f, 2500, true};  // a dotted eighth
    song.tracks = {
        Part(Instrument::Marimba, Eighths(melody), 0.8f, 0.1f, 0.3f, 0.25f, 0.3f),
        Part(Instrument::Pad, PadPart(bars, 16), 0.45f, 0.0f, 0.4f),
        Part(Instrument::Pluck, ArpPart(bars, {0, 1, 2, 3, 2, 1, 2, 1}, 12, 1), 0.3f, 0.35f, 0.3f,
             0.2f, 0.3f),
        Part(Instrument::Bass, BassPart(bars, "R.....r.F...-.r-"), 0.55f, 0.0f, 0.05f),
        Part(Instrument::Kick, "x - - - - - - - o - - - - - - -", 0.4f, 0.0f, 0.05f),
        Part(Instrument::Shaker, "- - o - - - x - - - o - - - x o,", 0.35f, -0.25f, 0.15f, 0.0f,
             0.5f),
    };
    return song;
}

Stereo CalmLoopOne() {
    Stereo out = RenderLoop(CalmSongOne());
    // The target is -17 - 9.5 = -26.5 dB, and playing at three times the volume adds about 9.5 dB
    // back. Changing the manager's factor for this track means changing this offset too.
    Master(out, kBg2Rms - 9.5f, kMaxPeak);  // three times the volume: 9.5 dB quieter
    return out;
}

Song CalmSongTwo() {
    const std::vector<Bar> bars = {
        {48, {52, 55, 60}}, {45, {52, 57, 60}}, {41, {53, 57, 60}}, {43, {50, 55, 59}},
        {48, {52, 55, 60}}, {40, {52, 55, 59}}, {41, {53, 57, 60}}, {43, {50, 55, 59}},
        {45, {52, 57, 60}}, {41, {53, 57, 60}}, {38, {50, 53, 57}}, {43, {50, 55, 59}},
    };
    const std::string melody =
        "E5 . G5 . A5 G5 E5 . | C5 . . . D5 . E5 . | A4 . C5 . D5 . C5 A4 | G4 . . . - - - - | "
        "E5 . G5 . C6 . A5 G5 | G5 . E5 . D5 . E5 . | C5 . D5 . E5 . G5 . | D5 . . . - - B4 . | "
        "C5 . E5 . A5 . G5 . | F5 . E5 . C5 . A4 . | D5 . F5 . E5 . D5 . | D5 . . . G4 . B4 . |";
    // A soft bell on the first beat of every other bar, two octaves over the chord's root.
    std::string bells;
    // `chord.back()` is the top tone of the voicing, which need not be the root: bar 0 gives 60 +
    // 24 = 84 (C6), and so does the F chord in bar 2. Odd bars are sixteen rests, keeping the part
    // aligned with the others.
    for (size_t i = 0; i < bars.size(); ++i)
        bells += (i % 2 == 0 ? Name(bars[i].chord.back() + 24) + ", " : std::string("- ")) +
                 Repeat("-", 15) + "| ";
    Song song;
    song.bpm = 96;
    song.bars = 12;
    song.reverb = {0.84f, 0.4f, 0.32f};
    // 60 / 96 * 0.5 = 0.3125 s, tied to `bpm` above.
    song.echo = {60.0f / 96.0f * 0.5f, 0.3f, 0.3f, 2800, true};  // an eighth
    song.tracks = {
        Part(Instrument::Pluck, Eighths(melody), 0.9f, -0.1f, 0.3f, 0.3f, 0.3f),
        Part(Instrument::Marimba, ArpPart(bars, {0, 2, 1, 2, 3, 2, 1, 2}, 0, 1), 0.32f, -0.35f,
             0.25f, 0.0f, 0.3f),
        Part(Instrument::Pad, PadPart(bars, 16), 0.38f, 0.0f, 0.45f),
        Part(Instrument::Bell, bells, 0.25f, 0.4f, 0.6f, 0.3f),
        Part(Instrument::Bass, BassPart(bars, "R.....-.F.....r-"), 0.55f, 0.0f, 0.05f),
        Part(Instrument::Kick, "o - - - - - - - o - - - - - - -", 0.4f, 0.0f, 0.05f),
        Part(Instrument::HiHat, "- - o - - - o - - - o - - - o o,", 0.3f, 0.3f, 0.1f, 0.0f, 0.5f),
        Part(Instrument::Clap, "- - - - o - - - - - - - o - - -", 0.12f, -0.1f, 0.3f),
    };
    return song;
}

Stereo CalmLoopTwo() {
    Stereo out = RenderLoop(CalmSongTwo());
    // This track is the reference played at the base volume, so it needs no offset.
    Master(out, kBg2Rms, kMaxPeak);
    return out;
}

Song StarSong() {
    // Sixteen rows here, matching the melody and `song.bars`.
    const std::vector<Bar> bars = {
        {43, {50, 55, 59}}, {38, {50, 54, 57}}, {40, {52, 55, 59}}, {48, {52, 55, 60}},
        {43, {50, 55, 59}}, {38, {50, 54, 57}}, {48, {52, 55, 60}}, {38, {50, 54, 57}},
        {40, {52, 55, 59}}, {48, {52, 55, 60}}, {43, {50, 55, 59}}, {38, {50, 54, 57}},
        {48, {52, 55, 60}}, {38, {50, 54, 57}}, {43, {50, 55, 59}}, {38, {50, 54, 57}},
    };
    const std::string melody =
        "B4 . D5 . G5 . D5 . | A4 . D5 . F#5 . E5 D5 | E5 . G5 . B5 . A5 G5 | E5 . . D5 E5 . G5 . "
        "| "
        "B5 . A5 G5 D5 . G5 . | A5 . F#5 . D5 . E5 F#5 | G5 . E5 . C5 . E5 . | D5 . . . A4 B4 C5 "
        "D5 | "
        "E5 . B4 . E5 . G5 . | G5 . E5 . C5 . D5 E5 | D5 . B4 . G4 . B4 D5 | F#5 . . . A5 . F#5 . "
        "| "
        "E5 . G5 . C6 . B5 A5 | A5 . F#5 . D5 . E5 F#5 | G5 . . . D5 . B4 . | A4 . . . D5 C5 B4 A4 "
        "|";
    Song song;
    song.bpm = 120;
    song.bars = 16;
    song.reverb = {0.78f, 0.45f, 0.25f};
    song.echo = {60.0f / 120.0f * 0.75f, 0.28f, 0.25f, 3000, true};
    // The broken chords use sixteen entries with no hold, so they run in sixteenths, twice as
    // dense as in the calm songs.
    song.tracks = {
        Part(Instrument::Marimba, Eighths(melody), 0.85f, 0.1f, 0.25f, 0.2f, 0.3f),
        Part(Instrument::Pluck,
             ArpPart(bars, {0, 1, 2, 3, 2, 1, 2, 1, 0, 1, 2, 3, 2, 1, 2, 1}, 12, 0), 0.2f, 0.4f,
             0.25f, 0.15f, 0.3f),
        Part(Instrument::Pad, PadPart(bars, 16), 0.3f, -0.2f, 0.4f),
        Part(Instrument::Bass, BassPart(bars, "R..r..O.R..r..F."), 0.6f, 0.0f, 0.05f),
        Part(Instrument::Kick, "x - - - x - - - x - - - x - - o,", 0.55f, 0.0f, 0.05f),
        Part(Instrument::Clap, "- - - - x - - - - - - - x - - -", 0.3f, 0.0f, 0.35f),
        Part(Instrument::HiHat, "o, o, x o, o, o, x o, o, o, x o, o, o, x o,", 0.35f, 0.25f, 0.1f,
             0.0f, 0.6f),
        Part(Instrument::Shaker, "- - - - - - - - - - - - - - x -", 0.3f, -0.3f, 0.2f),
    };
    return song;
}

Stereo StarLoop() {
    Stereo out = RenderLoop(StarSong());
    // -17 + 1 - 3.5 = -19.5 dB, which one and a half times the volume lifts to about -16, 1 dB
    // above the calm tracks' target.
    Master(out, kBg2Rms + 1.0f - 3.5f, kMaxPeak);  // one and a half times: 3.5 dB quieter
    return out;
}

}  // namespace recipes
