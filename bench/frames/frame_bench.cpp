// Frame times of a scripted level at 1080x1920 on the software renderer, with drawing forced on,
// per phase (idle, pour, scan, check screen, level clear), plus start-up, the headless speed of a
// level without drawing and the peak memory over many levels. Prints a table; asserts nothing.
//
//     mixcup_frames [--levels N] [--skip-window] [--speed-only] [--startup-only]
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/control_channel.h"
#include "app/run.h"
#include "app/scenes.h"
#include "app/state_registry.h"
#include "bench/frames/level_script.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "tests/e2e_child_process.h"
#include "tests/e2e_virtual_display.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::Json;

// The window start-up run in main spells this size out as text, so a change here has to be made
// there too.
constexpr int kWidth = 1080, kHeight = 1920;
// The same seed goes to the game in this process and to each child process, so their figures come
// from the same seeded run.
constexpr uint32_t kSeed = 3;
// Each timed frame is handed this fixed step however long it really took, so a slow machine does
// not change how much game time the script covers.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kStartupRounds = 7;

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Processor time used by the calling thread alone, in ms: 1 s and 500,000,000 ns give 1500. The
// starting point means nothing by itself, so use the difference of two readings.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Deletes whatever an earlier run left under this name, so the game starts as on a first run.
// Calling it again with the same name wipes the folder, so a process still using it must have
// ended first.
std::string FreshDir(const std::string& name) {
    const std::string dir = e2e::TempPath("mixcup_bench_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The game's own account of its start-up, step by step, from its log.
std::string StartupSteps(const std::string& logPath) {
    std::ifstream log(logPath);
    // The first matching line wins, cut so that it begins at the marker. A log that can't be
    // opened gives no lines and ends in the message below.
    for (std::string line; std::getline(log, line);)
        if (auto at = line.find("start-up "); at != std::string::npos) return line.substr(at);
    return "(no start-up line in " + logPath + ")";
}

// The in-process counterpart of HeadlessArgs. Keep size, seed and mode the same in both, or the
// two kinds of run stop being comparable.
app::Options GameOptions(const std::string& dataDir) {
    app::Options o;
    o.headless = true;
    o.width = kWidth;
    o.height = kHeight;
    o.dataDir = dataDir;
    o.seed = kSeed;
    o.game = true;
    return o;
}

/// The game in this process, every frame drawn and timed.
class InProcessGame {
public:
    explicit InProcessGame(const std::string& dataDir) {
        const auto start = Clock::now();
        engine_ =
            std::make_unique<engine::Engine>(app::MakeEngineConfig(GameOptions(dataDir), kSeed));
        // Set before the first frame runs, so that frame is drawn too and its drawing counts
        // towards start-up.
        engine_->SetDrawEveryFrame(true);
        app::BuildScene(*engine_, state_, app::SceneKind::Game);
        // The callback keeps a pointer to this object, so an InProcessGame must stay where it was
        // constructed and not be moved.
        channel_ = std::make_unique<app::ControlChannel>(
            *engine_, state_, [this](const std::string& line) { answer_ = line; });
        // Run here and not through Command, so the first frame counts as start-up and enters
        // neither the phase lists nor the list of longest frames.
        engine_->RunFrame(kFrame);
        startupMs_ = MsSince(start);
    }

    // Submits one line, then runs and times frames for as long as the channel is still waiting.
    // The callback leaves the reply in answer_, which is parsed once the loop ends. A command that
    // leaves nothing waiting adds no frame to the records.
    Json Command(const Json& line) {
        channel_->Submit(line.dump());
        while (channel_->waiting()) {
            // The counters are read before the clocks start, so reading them isn't charged to the
            // frame. Braced initialisers are evaluated left to right, so below both clocks are
            // also read before the counters are taken again; keep that order of fields.
            const OneOffs before = Made();
            const double cpuBefore = ThreadCpuMs();
            const auto t = Clock::now();
            engine_->RunFrame(kFrame);
            FrameRecord f{phase_,
                          engine_->frame(),
                          MsSince(t),
                          ThreadCpuMs() - cpuBefore,
                          engine_->lastFrameCosts(),
                          Made() - before};
            frames_[phase_].push_back(f.ms);
            if (f.ms > slowMs_) std::fprintf(stderr, "slow frame %s\n", Describe(f).c_str());
            // Moved last, because the lines above still read the record.
            records_.push_back(std::move(f));
            // Outside the measured span, so the channel's own work between frames doesn't show up
            // in the figures.
            channel_->AfterFrame();
        }
        return Json::parse(answer_);
    }
    // Takes effect from the next frame; frames already recorded keep the phase they ran under.
    void Mark(const std::string& phase) { phase_ = phase; }
    double startupMs() const { return startupMs_; }
    const std::map<std::string, std::vector<double>>& frames() const { return frames_; }
    /// The `n` longest frames after start-up, longest first, by wall time or by this thread's
    /// own time.
    std::vector<std::string> Longest(size_t n, bool byCpu = false) const {
        // Sorts pointers, so the records stay in the order they ran and their strings aren't
        // copied.
        std::vector<const FrameRecord*> all;
        for (const FrameRecord& f : records_) all.push_back(&f);
        // Asking for 10 with 3 records gives 3; without the clamp the sort would run past the end.
        n = std::min(n, all.size());
        std::partial_sort(all.begin(), all.begin() + n, all.end(), [byCpu](auto* a, auto* b) {
            return byCpu ? a->cpuMs > b->cpuMs : a->ms > b->ms;
        });
        std::vector<std::string> out;
        for (size_t i = 0; i < n; ++i) out.push_back(Describe(*all[i]));
        return out;
    }
    engine::Engine& engine() { return *engine_; }

private:
    /// One-off work done so far: what makes a frame long once and never again.
    struct OneOffs {
        double artWaitMs = 0;
        int rasters = 0, slices = 0, fades = 0, turns = 0;
        // Subtracts an earlier reading from a later one: 12 rasters after a frame and 9 before it
        // mean that frame made 3.
        OneOffs operator-(const OneOffs& o) const {
            return {artWaitMs - o.artWaitMs, rasters - o.rasters, slices - o.slices,
                    fades - o.fades, turns - o.turns};
        }
    };
    struct FrameRecord {
        std::string phase;
        long frame;
        double ms;
        double cpuMs;  // this thread's own: on a busy machine, wall time counts others' turns
        engine::FrameCosts costs;
        OneOffs made;
    };
    // Reads running totals, not the work of one frame; Command takes the difference. Without a
    // renderer, or where one of the caches doesn't exist, the counts stay 0.
    OneOffs Made() const {
        OneOffs m;
        auto* r = engine_->renderer();
        if (!r) return m;
        m.artWaitMs = r->textures().rasterWaitMs();
        m.rasters = r->textures().rasterCount();
        if (r->slices()) m.slices = r->slices()->made();
        if (r->fades()) m.fades = r->fades()->made();
        if (r->rotations()) m.turns = r->rotations()->made();
        return m;
    }
    static std::string Describe(const FrameRecord& f) {
        char line[320];
        int at = std::snprintf(line, sizeof line,
                               "%-12s #%-5ld %5.1f ms (cpu %.1f): input %.1f, physics %.1f, "
                               "update %.1f, draw %.1f",
                               f.phase.c_str(), f.frame, f.ms, f.cpuMs, f.costs.input,
                               f.costs.physics, f.costs.update, f.costs.draw);
        const OneOffs& m = f.made;
        // Anything smaller would print as 0.0 at one decimal.
        if (m.artWaitMs >= 0.05)
            at +=
                std::snprintf(line + at, sizeof line - at, " (%.1f waiting for art)", m.artWaitMs);
        struct Count {
            int n;
            const char *one, *many;
        };
        const Count made[] = {{m.rasters, "raster", "rasters"},
                              {m.slices, "nine-slice image", "nine-slice images"},
                              {m.fades, "fade copy", "fade copies"},
                              {m.turns, "turned copy", "turned copies"}};
        // The first count printed carries the lead-in and later ones just a comma: 2 rasters and 1
        // fade copy read "; made 2 rasters, 1 fade copy".
        const char* sep = "; made";
        // snprintf returns the length it wanted to write, so `at` can pass the end of the buffer.
        // The test in the loop then stops further writes, and the text stays cut short.
        for (const Count& c : made)
            if (c.n > 0 && at < static_cast<int>(sizeof line)) {
                at += std::snprintf(line + at, sizeof line - at, "%s %d %s", sep, c.n,
                                    c.n == 1 ? c.one : c.many);
                sep = ",";
            }
        return line;
    }

    // Declared before the channel, which is built on the engine and the state: members are
    // destroyed in reverse order, so the channel goes first.
    std::unique_ptr<engine::Engine> engine_;
    app::StateRegistry state_;
    std::unique_ptr<app::ControlChannel> channel_;
    std::string answer_;
    std::string phase_ = "start";
    std::map<std::string, std::vector<double>> frames_;
    std::vector<FrameRecord> records_;
    double startupMs_ = 0;
    // Unset, the limit is too high for a frame to reach and nothing is printed. Text that isn't a
    // number reads as 0, which reports practically each frame as slow.
    double slowMs_ =
        std::getenv("MIXCUP_BENCH_SLOW_MS") ? std::atof(std::getenv("MIXCUP_BENCH_SLOW_MS")) : 1e9;
};

/// The real binary, its control channel on pipes.
class ChildGame {
public:
    ChildGame(std::vector<std::string> args, std::vector<std::string> env = {}) {
        // MIXCUP_BENCH_BINARY: another build of the game, to set two side by side.
        const char* other = std::getenv("MIXCUP_BENCH_BINARY");
        // The program's path has to come first in the argument list. An empty variable counts as
        // unset.
        args.insert(args.begin(), other && *other ? other : MIXCUP_BINARY);
        child_ = std::make_unique<e2e::ChildProcess>(args, env);
    }
    Json Command(const Json& line) {
        // One line out, one line back: each answer must be read before the next command, or
        // replies would be matched to the wrong request. With no answer the whole benchmark stops
        // with status 1.
        child_->Send(line.dump());
        auto answer = child_->ReadLine(600.0);
        if (!answer) {
            std::fprintf(stderr, "mixcup_frames: no answer to %s\n", line.dump().c_str());
            std::exit(1);
        }
        return Json::parse(*answer);
    }
    /// Peak resident memory so far, MB (VmHWM).
    double PeakMb() const {
        // Linux reports this in kB, so "VmHWM: 204800 kB" gives 200. The figure is there only
        // while the process lives, so ask before Quit. If the line isn't found the result is 0.
        std::ifstream status("/proc/" + std::to_string(child_->pid()) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
        return 0;
    }
    void Quit() {
        // Waits for the reply to the quit command first, then for the process itself to end.
        Command({{"do", "quit"}});
        child_->Wait(30.0);
    }

private:
    std::unique_ptr<e2e::ChildProcess> child_;
};

std::vector<std::string> HeadlessArgs(const std::string& dataDir) {
    return {"--headless", "--game",
            "--size",     std::to_string(kWidth) + "x" + std::to_string(kHeight),
            "--seed",     std::to_string(kSeed),
            "--data-dir", dataDir,
            "--control",  "-"};
}

// Takes its own copy of the times, because it sorts them and the caller's list must keep its
// order.
void PrintPhase(const char* name, std::vector<double> ms) {
    if (ms.empty()) {
        std::printf("  %-16s %8s\n", name, "(not reached)");
        return;
    }
    std::sort(ms.begin(), ms.end());
    // With an even number of frames the median is the upper of the two middle values: 1, 2, 3, 4
    // gives 3.
    std::printf("  %-16s %6zu %10.2f %10.2f\n", name, ms.size(), ms[ms.size() / 2], ms.back());
}

}  // namespace

int main(int argc, char** argv) {
    int levels = 20;
    bool window = true;
    bool speedOnly = false;    // the headless speed alone, for quick comparisons
    bool startupOnly = false;  // the window's start-up alone
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A zero, a negative number or text without a number becomes 1. As the last argument with
        // no value, the option is ignored.
        if (a == "--levels" && i + 1 < argc) levels = std::max(1, std::atoi(argv[++i]));
        if (a == "--skip-window") window = false;
        if (a == "--speed-only") speedOnly = true;
        if (a == "--startup-only") startupOnly = true;
    }
    // Line buffering shows each row as soon as it is printed, even when the output goes to a pipe
    // or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("Frame times, %dx%d, software renderer, drawing every frame (ms)\n", kWidth,
                kHeight);

    // 1. One level spilled over (check screen), one played right (level clear), in process.
    double longest = 0;
    if (!speedOnly && !startupOnly) {
        InProcessGame game(FreshDir("frames"));
        const bench::Command command = [&](const Json& c) { return game.Command(c); };
        const bench::PhaseMark mark = [&](const std::string& p) { game.Mark(p); };
        // All three levels run in one engine, one after another, so a phase's row pools the frames
        // of each level that reached it.
        const bench::LevelPlay spilled = bench::PlayLevel(command, mark, true, true);
        const bench::LevelPlay right = bench::PlayLevel(command, mark, false, true);
        const bench::LevelPlay third = bench::PlayLevel(command, mark, false, true);  // pieces
        std::printf("  %-16s %6s %10s %10s\n", "phase", "frames", "median", "longest");
        // Names the phases in playing order, since the map would give them alphabetically. The
        // names must match those PlayLevel marks; one without frames is passed as an empty list
        // and printed as not reached.
        for (const char* phase : {"idle", "pour", "scan", "check screen", "level clear", "leave"})
            PrintPhase(phase, game.frames().count(phase) ? game.frames().at(phase)
                                                         : std::vector<double>{});
        for (const auto& [phase, ms] : game.frames())
            for (double m : ms) longest = std::max(longest, m);
        std::printf("  pour: up to %d live drops, %d pieces; ends: %s, %s\n",
                    std::max({spilled.drops, right.drops, third.drops}),
                    std::max({spilled.pieces, right.pieces, third.pieces}), spilled.result.c_str(),
                    right.result.c_str());
        std::printf("  longest frame after start-up over the script: %.1f ms\n", longest);
        std::printf("  the ten longest (phase, frame, ms and where it went; one-off work):\n");
        for (const std::string& line : game.Longest(10)) std::printf("    %s\n", line.c_str());
        for (const std::string& line : game.Longest(1, true))
            std::printf("  the most cpu time on the main thread: %s\n", line.c_str());
        std::printf("  start-up to first frame, headless in process: %.0f ms\n", game.startupMs());
        if (auto* r = game.engine().renderer())
            std::printf(
                "  rasters made: %d; the drawing thread waited for %d of them, %.0f ms in all\n",
                r->textures().rasterCount(), r->textures().rasterWaits(),
                r->textures().rasterWaitMs());
    }

    // 2. Start-up to the first frame in a window (a virtual display of our own), a first run
    // on a fresh data folder each round.
    if (window && !speedOnly && e2e::OnPath("Xvfb")) {
        // Lives across all rounds, so starting the display isn't part of a measured start-up.
        e2e::VirtualDisplay display(kWidth, kHeight);
        if (display.ok()) {
            std::vector<std::pair<double, std::string>> rounds;
            for (int i = 0; i < kStartupRounds; ++i) {
                const std::string dataDir = FreshDir("window");
                // The clock starts before the process is launched, so loading the binary is
                // included.
                const auto start = Clock::now();
                ChildGame game({"--game", "--size", "1080x1920", "--seed", std::to_string(kSeed),
                                "--data-dir", dataDir, "--control", "-"},
                               {"DISPLAY=" + display.name(), "SDL_AUDIODRIVER=dummy"});
                // The answer to a one-frame step marks the end of start-up.
                game.Command({{"do", "step"}, {"frames", 1}});
                const double ms = MsSince(start);
                // The time is already taken, so shutting down isn't counted. The log is read after
                // the process has ended, and before the next round wipes the folder.
                game.Quit();
                rounds.push_back({ms, StartupSteps(dataDir + "/mixcup.log")});
            }
            // Pairs sort by time first and carry their log line along, so the line printed belongs
            // to the median round: index 3 of 7.
            std::sort(rounds.begin(), rounds.end());
            const auto& median = rounds[rounds.size() / 2];
            std::printf("Start-up to first frame, window: %.0f ms (median of %d, %.0f to %.0f)\n",
                        median.first, kStartupRounds, rounds.front().first, rounds.back().first);
            std::printf("  that round in the game's log: %s\n", median.second.c_str());
        }
    }

    if (startupOnly) return 0;

    // 3. A level headless as its own process, drawing only on demand.
    {
        const auto start = Clock::now();
        ChildGame game(HeadlessArgs(FreshDir("speed")));
        const bench::PhaseMark none = [](const std::string&) {};
        const bench::Command command = [&](const Json& c) { return game.Command(c); };
        game.Command({{"do", "step"}, {"frames", 1}});
        const double startup = MsSince(start);
        // Scan polling stays coarse here, since asking for the state after each frame would add
        // pipe traffic to the measured time.
        bench::PlayLevel(command, none, false);
        // The empty list asks for no optional members; the simulated time is read from the answer
        // all the same.
        const double simulated =
            game.Command({{"do", "state"}, {"only", Json::array()}})["time"].get<double>();
        const double played = MsSince(start);
        game.Quit();
        // Includes start-up and quitting, so the three parts printed add up to it. For example,
        // 120 s simulated in 4 s is 30x real time.
        const double wall = MsSince(start) / 1000.0;
        std::printf(
            "Headless level, whole process: %.1f s simulated in %.2f s: %.1fx real time "
            "(start-up %.0f ms, play %.0f ms, quit %.0f ms)\n",
            simulated, wall, simulated / wall, startup, played - startup, wall * 1000.0 - played);
    }

    // 4. Peak memory over many levels.
    if (!speedOnly) {
        // One process plays all the levels, because the peak is kept per process and would start
        // afresh with a new one.
        ChildGame game(HeadlessArgs(FreshDir("memory")));
        const bench::PhaseMark none = [](const std::string&) {};
        const bench::Command command = [&](const Json& c) { return game.Command(c); };
        int cleared = 0;
        for (int i = 0; i < levels; ++i)
            cleared += bench::PlayLevel(command, none, false).result == "levelClear";
        const int level =
            game.Command({{"do", "state"}, {"only", Json::array({"level"})}})["level"].get<int>();
        std::printf("Peak resident memory over %d levels (%d cleared, now on level %d): %.0f MB\n",
                    levels, cleared, level, game.PeakMb());
        game.Quit();
    }
    std::printf("Physics step ours / raw Box2D: see BM_LiquidStep in mixcup_bench\n");
    return 0;
}
