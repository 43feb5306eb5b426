#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace app {

/// How the (future) ad network behaves: every request filled, none, or now and then.
enum class AdsMode { Always, Never, Flaky };

/// The command line of one run.
struct Options {
    /// No window, no audio device, a virtual clock of exactly 1/60 s per frame.
    bool headless = false;
    /// Window (or headless surface) size in pixels.
    int width = 540, height = 960;
    /// Insets of the simulated safe area in pixels.
    engine::Insets safeArea;
    /// Private data folder; empty: the platform's per-user folder.
    std::string dataDir;
    /// Seed of the one random generator; unset: a fresh one per run.
    std::optional<uint32_t> seed;
    AdsMode ads = AdsMode::Always;
    /// Quit after this many frames; 0: run until told to quit.
    long frames = 0;
    /// Run the demo scene instead of the game.
    bool demo = false;
    /// Run the game scene even while the demo is the default.
    bool game = false;
    /// Tester controls: debug keys and hidden buttons.
    bool debug = false;
    /// Command source: empty for none, "-" for stdin, else a file read as it grows.
    std::string control;
    /// Play this many levels by the built-in bot, then print its figures and quit; 0: no bot.
    int autoplay = 0;
    /// How well the bot pours, 0 (wild) to 1 (on the target).
    float autoplaySkill = 1.0f;
    /// Append a line per save, as it begins and once it is on disk (see SaveLog); empty: none.
    std::string saveLog;
};

/// The outcome of parsing: options to run with, or an exit (help, or an error) with its text.
struct ParsedOptions {
    Options options;
    bool exit = false;
    int exitCode = 0;
    std::string message;
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
ParsedOptions ParseOptions(int argc, char** argv);

const char* AdsModeName(AdsMode mode);

}  // namespace app
