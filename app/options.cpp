/*
 * Turns the command line into options to run with, or into an exit code with the text to print.
 * CLI11 stores plain values straight into the options and checks their ranges, while the size,
 * insets, seed and ad mode land in locals first and are converted once the parse has succeeded.
 * The size is settled before the insets, because the insets are measured against it. Printing and
 * exiting are left to the caller.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <sstream>

namespace app {
namespace {

// "WxH" with both sides in [64, 8192] pixels.
bool ParseSize(const std::string& text, int& w, int& h) {
    char x = 0, rest = 0;
    std::istringstream in(text);
    // The last read must fail: it looks for one more character, so "540x960px" is refused, while
    // trailing blanks pass because >> skips them.
    if (!(in >> w >> x >> h) || (x != 'x' && x != 'X') || (in >> rest)) return false;
    return w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}

// "L,T,R,B", each a pixel count >= 0.
bool ParseInsets(const std::string& text, engine::Insets& out) {
    int v[4];
    char comma[3], rest = 0;
    std::istringstream in(text);
    if (!(in >> v[0] >> comma[0] >> v[1] >> comma[1] >> v[2] >> comma[2] >> v[3]) || (in >> rest))
        return false;
    // The stream accepts any non-blank character between the numbers, so "1;2;3;4" gets this far
    // and is refused here.
    for (char c : comma)
        if (c != ',') return false;
    for (int i : v)
        if (i < 0) return false;
    // Written only after every check, so refused text leaves the insets as they were. "0,80,0,40"
    // gives left 0, top 80, right 0, bottom 40.
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

const char* AdsModeName(AdsMode mode) {
    switch (mode) {
        case AdsMode::Always:
            return "always";
        case AdsMode::Never:
            return "never";
        case AdsMode::Flaky:
            return "flaky";
    }
    // Reached only by a value outside the enum.
    return "always";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions out;
    Options& o = out.options;
    CLI::App cli{"Mixcup: a drink-mixing game for portrait phones.", "mixcup"};
    std::string size, safeArea, ads = "always";
    long long seed = -1;  // 64 bits everywhere: a seed spans the whole uint32 range
    cli.add_flag("--headless", o.headless,
                 "No window and no audio device; a virtual clock of 1/60 s per frame");
    cli.add_option("--size", size, "Window size in pixels, WxH (default 540x960)");
    cli.add_option("--safe-area", safeArea, "Safe-area insets in pixels, L,T,R,B (a notch)");
    cli.add_option("--data-dir", o.dataDir, "Private data folder (saves, preferences, log)");
    cli.add_option("--seed", seed, "Seed of the random generator (default: a fresh one)")
        ->check(CLI::Range(0LL, 4294967295LL));
    cli.add_option("--ads", ads, "Ad network behaviour: always, never or flaky")
        ->check(CLI::IsMember({"always", "never", "flaky"}));
    // Zero is refused here, which keeps it free to mean "no limit" when the option is absent.
    cli.add_option("--frames", o.frames, "Run this many frames, then quit")
        ->check(CLI::PositiveNumber);
    auto* demo = cli.add_flag("--demo", o.demo, "Run the demo scene instead of the game");
    cli.add_flag("--game", o.game, "Run the game scene (while the demo is the default)")
        ->excludes(demo);
    cli.add_flag("--debug", o.debug,
                 "Tester controls: debug keys and the hidden buttons (level skip, star level)");
    auto* control = cli.add_option(
        "--control", o.control, "JSON command lines from '-' (stdin) or a file read as it grows");
    cli.add_option("--autoplay", o.autoplay,
                   "Let the bot play N levels through the control channel, print its figures, quit")
        ->check(CLI::Range(1, 1'000'000))
        ->excludes(control);
    cli.add_option("--autoplay-skill", o.autoplaySkill,
                   "How well the bot pours, 0 (wild) to 1 (on the target; default)")
        ->check(CLI::Range(0.0f, 1.0f));
    cli.add_option("--save-log", o.saveLog,
                   "Append a JSON line to this file as each save begins and once it is on disk");

    // CLI11 wants argv order reversed when given a vector.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        cli.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // Help arrives as an exception too. For it exit() returns 0 and fills the first stream;
        // for a real error it returns a nonzero code and fills the second, so joining both keeps
        // whichever was written.
        std::ostringstream text, err;
        out.exit = true;
        out.exitCode = cli.exit(e, text, err);
        out.message = text.str() + err.str();
        return out;
    }
    // Empty counts as not given and keeps the default 540x960.
    if (!size.empty() && !ParseSize(size, o.width, o.height)) {
        out.exit = true;
        out.exitCode = 2;
        out.message =
            "--size: expected WxH, e.g. 1080x2340 (64 to 8192 pixels each), got '" + size + "'\n";
        return out;
    }
    // The sums must stay below the window size so that at least one pixel is left: at width 540,
    // left 270 with right 270 is refused, and 270 with 269 passes.
    if (!safeArea.empty()) {
        // Summed wide: insets near INT_MAX must not wrap round to a small sum.
        if (!ParseInsets(safeArea, o.safeArea) ||
            int64_t(o.safeArea.left) + o.safeArea.right >= o.width ||
            int64_t(o.safeArea.top) + o.safeArea.bottom >= o.height) {
            out.exit = true;
            out.exitCode = 2;
            out.message =
                "--safe-area: expected L,T,R,B pixel insets smaller than the window, got '" +
                safeArea + "'\n";
            return out;
        }
    }
    // Still -1 when no seed was given, since the range check lets no negative through; 0 is a real
    // seed. The same check makes the cast exact.
    if (seed >= 0) o.seed = static_cast<uint32_t>(seed);
    // IsMember has already limited the text to three words, so the last branch can only be
    // "always".
    o.ads = ads == "never" ? AdsMode::Never : ads == "flaky" ? AdsMode::Flaky : AdsMode::Always;
    return out;
}

ParsedOptions ParseOptions(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's own name, not an option.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseOptions(args);
}

}  // namespace app
