#include "game/audio/synth/sequencer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

#include "game/audio/synth/filter.h"
#include "game/audio/synth/mix.h"
#include "game/audio/synth/noise.h"

namespace synth {

namespace {

struct Event {
    int step = 0;
    int token = 0;          // position in the pattern
    int length = 1;         // steps
    std::vector<int> midi;  // empty for drum hits
    float velocity = 1;
};

std::vector<std::string> Tokens(const std::string& pattern) {
    std::vector<std::string> out;
    std::istringstream in(pattern);
    std::string t;
    while (in >> t)
        if (t != "|") out.push_back(t);
    return out;
}

// The events of one track over the whole song, the pattern repeated as needed.
std::vector<Event> Events(const Track& track, int totalSteps) {
    const auto tokens = Tokens(track.pattern);
    std::vector<Event> events;
    if (tokens.empty()) return events;
    Event* open = nullptr;
    for (int s = 0; s < totalSteps; ++s) {
        std::string t = tokens[s % tokens.size()];
        if (t == ".") {
            if (open) open->length += 1;
            continue;
        }
        open = nullptr;
        if (t == "-") continue;
        Event e;
        e.step = s;
        e.token = static_cast<int>(s % tokens.size());
        if (t.size() > 1 && t.back() == ',') {
            e.velocity = 0.6f;
            t.pop_back();
        }
        if (t == "x") {
            e.velocity *= 1.0f;
        } else if (t == "o") {
            e.velocity *= 0.55f;
        } else {
            size_t from = 0;
            while (from <= t.size()) {
                const size_t plus = t.find('+', from);
                const std::string name =
                    t.substr(from, plus == std::string::npos ? plus : plus - from);
                const int m = ParseNote(name);
                if (m >= 0) e.midi.push_back(m);
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
            if (e.midi.empty()) continue;  // unreadable token: a rest
        }
        events.push_back(e);
        open = &events.back();
    }
    return events;
}

// Dry mix plus the two effect sends of every track, placed on a buffer of `frames`.
struct Buses {
    Stereo dry, reverb, echo;
    explicit Buses(size_t frames) : dry(frames), reverb(frames), echo(frames) {}
};

Buses Place(const Song& song, size_t frames, bool wrap, size_t offset) {
    Buses b(frames);
    const int total = song.steps();
    const double songFrames = static_cast<double>(Frames(song.seconds()));
    const double stepSeconds = song.seconds() / total;
    Mono line(frames, 0.0f);  // one track at a time
    for (size_t ti = 0; ti < song.tracks.size(); ++ti) {
        const Track& track = song.tracks[ti];
        // Equal notes sound equal, so each is rendered once (every instrument scales linearly
        // with velocity, which is applied as gain); drum hits take turns among four noise
        // variants so repeats don't sound stamped.
        std::map<std::tuple<int, int, int>, Mono> voices;
        std::fill(line.begin(), line.end(), 0.0f);
        for (const Event& e : Events(track, total)) {
            // Looseness depends only on the track and the pattern position, so every pass of a
            // loop (and a song rendered twice as long) plays alike.
            Noise loose((static_cast<uint32_t>(ti) * 7919u + static_cast<uint32_t>(e.token)) *
                            2654435761u +
                        0x51ed);
            const float jitter = track.humanize * loose.White();
            const float accent = 1.0f - 0.15f * track.humanize * loose.Unit();
            double start = std::floor(songFrames * e.step / total + 0.5) +
                           jitter * 0.006 * kSampleRate;  // up to 6 ms early or late
            if (start < 0) start = wrap ? start + static_cast<double>(frames) : 0;
            const size_t at = static_cast<size_t>(start) + offset;
            Note n;
            n.held = static_cast<float>(stepSeconds * e.length * 0.92);
            n.velocity = 1;
            std::vector<int> keys = e.midi;
            const int variant = keys.empty() ? e.token % 4 : 0;
            if (keys.empty()) keys.push_back(60);
            const float gain = e.velocity * accent / std::sqrt(static_cast<float>(keys.size()));
            for (int m : keys) {
                n.frequency = MidiToHz(static_cast<float>(m));
                n.seed = (static_cast<uint32_t>(ti * 131 + m) * 4 + variant + 1) * 2654435761u;
                const auto key = std::make_tuple(m, e.length, variant);
                auto found = voices.find(key);
                if (found == voices.end())
                    found = voices.emplace(key, Render(track.instrument, n)).first;
                AddMono(line, found->second, at, gain, wrap);
            }
        }
        AddPanned(b.dry, line, track.gain, track.pan);
        if (track.reverbSend > 0)
            AddPanned(b.reverb, line, track.gain * track.reverbSend, track.pan);
        if (track.echoSend > 0) AddPanned(b.echo, line, track.gain * track.echoSend, track.pan);
    }
    return b;
}

// Seconds after which the reverb and echo tails are far below hearing (under -80 dB).
constexpr double kWarmUpSeconds = 6.0;

// Runs the effects over `b` and returns the mix before normalising.
Stereo Effects(const Song& song, const Buses& b, bool loop) {
    const size_t n = b.dry.frames();
    Reverb reverb(song.reverb);
    Echo echo(song.echo);
    HighPass dcL(25), dcR(25);
    Stereo out(n);
    auto frame = [&](size_t i, float& l, float& r) {
        float el, er, rl, rr;
        echo.Tick(b.echo.left[i], b.echo.right[i], el, er);
        // The echo's repeats go to the reverb too, so they sit in the same room.
        reverb.Tick(b.reverb.left[i] + 0.5f * el, b.reverb.right[i] + 0.5f * er, rl, rr);
        l = dcL.Process(b.dry.left[i] + el + rl);
        r = dcR.Process(b.dry.right[i] + er + rr);
    };
    // A loop first runs its last seconds through the effects, so they begin the real pass
    // holding the loop's own tail (anything older has died away by then).
    if (loop) {
        float l, r;
        for (size_t i = n - std::min(n, Frames(kWarmUpSeconds)); i < n; ++i) frame(i, l, r);
    }
    for (size_t i = 0; i < n; ++i) frame(i, out.left[i], out.right[i]);
    return out;
}

}  // namespace

int ParseNote(const std::string& name) {
    if (name.size() < 2) return -1;
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int n = semis[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        n += 1;
        ++i;
    } else if (name[i] == 'b') {
        n -= 1;
        ++i;
    }
    if (i >= name.size()) return -1;
    int octave = 0;
    bool negative = false;
    if (name[i] == '-') {
        negative = true;
        ++i;
    }
    if (i >= name.size()) return -1;
    for (; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
        octave = octave * 10 + (name[i] - '0');
    }
    if (negative) octave = -octave;
    return (octave + 1) * 12 + n;
}

Stereo RenderLoop(const Song& song) {
    const size_t frames = Frames(song.seconds());
    const Buses b = Place(song, frames, true, 0);
    Stereo out = Effects(song, b, true);
    NormalizePeak(out, song.peakDb);
    return out;
}

Stereo RenderOnce(const Song& song, float tail) {
    const size_t lead = Frames(0.002);
    const size_t frames = lead + Frames(song.seconds() + tail);
    const Buses b = Place(song, frames, false, lead);
    Stereo out = Effects(song, b, false);
    NormalizePeak(out, song.peakDb);
    return out;
}

}  // namespace synth
