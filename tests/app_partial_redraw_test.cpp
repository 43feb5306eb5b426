// The software renderer redraws only where a frame differs from the last one. Over a level played
// frame by frame (pouring, sloshing, the scan, the result screens with their flying coins, the
// next level sliding in, popups opening and closing) every frame must be the very picture of the
// same frame drawn whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/control_channel.h"
#include "app/run.h"
#include "app/scenes.h"
#include "app/state_registry.h"
#include "engine/engine.h"
#include "engine/render/png_file.h"
#include "engine/render/renderer.h"
#include "tests/state_temp_dir.h"

namespace {

using nlohmann::json;

// Level 1 wants the blue liquid alone.
const char* const kScript[] = {
    R"({"do":"step","frames":20})",
    R"({"do":"tap","button":"main.setting"})",
    R"({"do":"step","frames":30})",
    R"({"do":"tap","button":"setting.close"})",
    R"({"do":"step","frames":30})",
    R"({"do":"press","button":"main.waterGroup.2"})",
    R"({"do":"step","frames":230})",
    R"({"do":"release","button":"main.waterGroup.2"})",
    R"({"do":"tilt","x":0.6})",
    R"({"do":"step","frames":25})",
    R"({"do":"tilt","x":0})",
    R"({"do":"step","frames":30})",
    R"({"do":"tap","button":"main.check"})",
    R"({"do":"step","frames":420})",
    R"({"do":"tap","button":"levelClear.next"})",
    R"({"do":"step","frames":90})",
    R"({"do":"tap","button":"main.decoration"})",
    R"({"do":"step","frames":40})",
    R"({"do":"tap","button":"decoration.page.next"})",
    R"({"do":"step","frames":40})",
    R"({"do":"tap","button":"decoration.close"})",
    R"({"do":"step","frames":30})",
};

struct Frame {
    uint64_t hash;
    std::string during;  // the command being played
};

uint64_t HashPixels(const SDL_Surface& s) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (int y = 0; y < s.h; ++y) {
        const auto* row = static_cast<const unsigned char*>(s.pixels) + y * s.pitch;
        for (int i = 0; i < s.w * 4; ++i) h = (h ^ row[i]) * 1099511628211ull;
    }
    return h;
}

// Every frame of the script, drawn as the window draws it; `frames`, or with a saved picture of
// the frames whose hash differs from `against`'s.
std::vector<Frame> Play(bool partial, json& lastState, const std::vector<Frame>* against = nullptr,
                        const std::string& shots = {}) {
    TempDir dir;
    app::Options options;
    options.headless = true;
    options.dataDir = dir.path();
    options.seed = 5;
    engine::EngineConfig config = app::MakeEngineConfig(options, 5);
    config.rasterThreads = 0;  // rasters made when asked: both runs see the same ones
    engine::Engine engine(config);
    engine.SetDrawEveryFrame(true);
    engine.renderer()->SetFrameReuse(partial);
    app::StateRegistry state;
    app::BuildScene(engine, state, app::SceneKind::Game);
    std::string answer;
    app::ControlChannel channel(engine, state, [&](const std::string& l) { answer = l; });
    std::vector<Frame> frames;
    for (const char* line : kScript) {
        channel.Submit(line);
        while (channel.waiting()) {
            engine.RunFrame(1.0f / 60.0f);
            channel.AfterFrame();
            auto pixels = engine.renderer()->CaptureFrame();
            EXPECT_TRUE(pixels) << line;
            if (!pixels) return frames;
            frames.push_back({HashPixels(*pixels), line});
            const size_t i = frames.size() - 1;
            if (against && !shots.empty() && i < against->size() &&
                (*against)[i].hash != frames[i].hash) {
                std::string error;
                engine::render::SavePngFile(
                    pixels.get(), shots + "/partial_" + std::to_string(i) + ".png", error);
            }
        }
        EXPECT_EQ(json::parse(answer)["ok"], true) << line << " -> " << answer;
    }
    channel.Submit(R"({"do":"state"})");
    lastState = json::parse(answer);
    return frames;
}

TEST(AppPartialRedraw, EveryFrameOfALevelIsThePictureOfTheFrameDrawnWhole) {
    json whole, partial;
    const std::vector<Frame> reference = Play(false, whole);
    // MIXCUP_SHOTS_DIR keeps a picture of each frame that differs.
    const char* shots = std::getenv("MIXCUP_SHOTS_DIR");
    const std::vector<Frame> drawn = Play(true, partial, &reference, shots ? shots : "");
    ASSERT_EQ(drawn.size(), reference.size());
    int differ = 0;
    for (size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i].hash != reference[i].hash && ++differ <= 5)
            ADD_FAILURE() << "frame " << i << " (during " << drawn[i].during << ") differs";
    EXPECT_EQ(differ, 0) << "of " << drawn.size() << " frames";
    // The script did reach what it meant to draw.
    EXPECT_EQ(partial["level"], 2) << "level 1 was not passed";
    EXPECT_EQ(partial.dump(), whole.dump()) << "the runs played differently";
}

}  // namespace
