// Start-up cost of the game's own sounds: all effects (rendered at start) and one music track
// (rendered when first played). Both should stay well under a second in Release.
#include <benchmark/benchmark.h>

#include "game/audio/sound_recipes.h"

static void BM_RenderAllEffects(benchmark::State& state) {
    for (auto _ : state)
        for (int i = 0; i < kSoundTypeCount; ++i)
            benchmark::DoNotOptimize(SoundWav(static_cast<SoundType>(i)));
}
BENCHMARK(BM_RenderAllEffects)->Unit(benchmark::kMillisecond);

static void BM_RenderMusicTrack(benchmark::State& state) {
    const auto type = static_cast<MusicType>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(MusicWav(type));
    state.SetLabel(MusicName(type));
}
BENCHMARK(BM_RenderMusicTrack)->DenseRange(0, kMusicTypeCount - 1)->Unit(benchmark::kMillisecond);
