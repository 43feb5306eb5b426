// Writes the game's synthesized recordings as WAV files, one per sound and track, named by the
// sound's name (Clear.wav, BG1.wav, ...), so they can be listened to and inspected.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/audio/sound_recipes.h"

namespace {

// A failed open also comes back as false, because write does not clear the stream's error state.
bool Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Render the game's sound effects and music to WAV files"};
    std::string outDir = "build/sounds";
    app.add_option("--out", outDir, "Folder for the WAV files (created if missing)");
    // The macro returns from main itself on --help or a bad argument, so no folder is created in
    // those cases.
    CLI11_PARSE(app, argc, argv);

    std::error_code ec;
    // The error_code overload reports failure without throwing, and a folder that already exists
    // is not an error.
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "make_sounds: cannot create %s: %s\n", outDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    using Clock = std::chrono::steady_clock;
    double total = 0;
    int failed = 0;
    // A failed write is counted and the run goes on, so one bad file does not stop the rest.
    auto emit = [&](const char* name, auto render) {
        const auto start = Clock::now();
        const std::vector<uint8_t> wav = render();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Added before the write, so the total covers rendering only, including sounds whose file
        // then fails.
        total += ms;
        const auto path = std::filesystem::path(outDir) / (std::string(name) + ".wav");
        if (!Write(path, wav)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            ++failed;
            return;
        }
        // Drops 44 header bytes, then divides by 4 bytes per frame and 44100 frames per second:
        // 176444 bytes gives 1.00 s. The subtraction is unsigned, so wav must hold at least 44
        // bytes.
        const double seconds = (wav.size() - 44) / 4.0 / 44100.0;
        std::printf("%-14s %6.2f s  rendered in %7.1f ms\n", name, seconds, ms);
    };
    // The cast relies on the enum values running from 0 without gaps.
    for (int i = 0; i < kSoundTypeCount; ++i) {
        const auto type = static_cast<SoundType>(i);
        emit(SoundName(type), [&] { return SoundWav(type); });
    }
    for (int i = 0; i < kMusicTypeCount; ++i) {
        const auto type = static_cast<MusicType>(i);
        emit(MusicName(type), [&] { return MusicWav(type); });
    }
    std::printf("all rendered in %.1f ms -> %s\n", total, outDir.c_str());
    return failed ? 1 : 0;
}
