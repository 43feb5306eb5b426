// Headless runs draw only for screenshots. Drawing must change nothing the game sees: the same
// seed and input give the same state, frame for frame, whether every frame is drawn or none.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/control_channel.h"
#include "app/run.h"
#include "app/scenes.h"
#include "app/state_registry.h"
#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "tests/state_temp_dir.h"

namespace {

using nlohmann::json;

// A level played into its scan: pouring, a tilt, the check, the shake; a state after each step.
const char* const kScript[] = {
    R"({"do":"step","frames":30})",
    R"({"do":"press","button":"main.waterGroup.0"})",
    R"({"do":"step","frames":90})",
    R"({"do":"release","button":"main.waterGroup.0"})",
    R"({"do":"press","button":"main.waterGroup.2"})",
    R"({"do":"step","frames":60})",
    R"({"do":"release","button":"main.waterGroup.2"})",
    R"({"do":"tilt","x":0.4})",
    R"({"do":"step","frames":40})",
    R"({"do":"tilt","x":0})",
    R"({"do":"tap","button":"main.check"})",
    R"({"do":"step","frames":150})",
};

// Plays kScript in an engine of its own and returns the state after each line. A fresh data
// directory and the same seed leave drawing as the intended difference between two calls. A
// non-empty `shot` is the path for one screenshot taken along the way.
std::vector<json> Play(bool drawEveryFrame, const std::string& shot) {
    TempDir dir;
    app::Options options;
    options.headless = true;
    options.dataDir = dir.path();
    options.seed = 7;
    engine::Engine engine(app::MakeEngineConfig(options, 7));
    EXPECT_FALSE(engine.drawEveryFrame()) << "headless runs draw on demand";
    engine.SetDrawEveryFrame(drawEveryFrame);
    app::StateRegistry state;
    app::BuildScene(engine, state, app::SceneKind::Game);
    std::string answer;
    app::ControlChannel channel(engine, state, [&](const std::string& l) { answer = l; });
    // `answer` holds just the latest line, so it is parsed once the command is no longer waiting
    // and before the next one overwrites it.
    auto run = [&](const std::string& line) {
        channel.Submit(line);
        while (channel.waiting()) {
            engine.RunFrame(1.0f / 60.0f);
            channel.AfterFrame();
        }
        return json::parse(answer);
    };
    std::vector<json> states;
    for (const char* line : kScript) {
        EXPECT_EQ(run(line)["ok"], true) << line << " -> " << answer;
        states.push_back(run(R"({"do":"state"})"));
        // The third line has run 90 frames with the first button still pressed, so the picture
        // falls in the middle of a pour. The screenshot's answer is not stored, which keeps both
        // runs' lists the same length.
        if (!shot.empty() && states.size() == 3) {
            EXPECT_EQ(run(json{{"do", "screenshot"}, {"path", shot}}.dump())["ok"], true);
        }
    }
    return states;
}

TEST(AppDrawOnDemand, TheGamePlaysTheSameWithEveryFrameDrawnOrOnlyTheScreenshots) {
    TempDir shots;
    const std::vector<json> drawn = Play(true, "");
    const std::vector<json> onDemand = Play(false, shots / "pouring.png");
    // Must stop the test on a mismatch, since the loop indexes both lists with one counter.
    ASSERT_EQ(drawn.size(), onDemand.size());
    for (size_t i = 0; i < drawn.size(); ++i)
        EXPECT_EQ(drawn[i].dump(), onDemand[i].dump()) << "after " << kScript[i];
    // Two runs in which nothing happened would also be equal, so this and the next check make sure
    // the script had an effect.
    EXPECT_GT(drawn.back()["liquid"]["live"].get<int>(), 0) << "the script poured nothing";
    EXPECT_EQ(drawn.back()["gameController"]["isChecking"], true) << "the check never started";
    // file_size throws when the file does not exist, so a screenshot that was never written fails
    // here as well.
    EXPECT_GT(std::filesystem::file_size(shots / "pouring.png"), 1000u)
        << "a screenshot draws the frame it shows";
}

}  // namespace
