// The level flow in the whole game scene: the cup's lose presentation takes the preview cup of
// the wave that failed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/levels/mini_gob.h"
#include "game/results/ui_check.h"
#include "game/scene/game_scene.h"
#include "game/screens/extension.h"
#include "game/screens/screen_point.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "tests/state_temp_dir.h"

namespace {

TEST(FlowInTheGameScene, FailingStarWaveTwoPlaysTheLoseAnimationWithPreviewCupOne) {
    TempDir dir;
    engine::EngineConfig config;
    config.withRenderer = false;
    config.withAudio = false;
    config.width = 1080;
    config.height = 1920;
    config.dataDir = dir.path();
    engine::Engine e(config);
    BuildGameScene(e);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) e.RunFrame(1.0f / 60);
    };
    frames(1);
    GameController& gc = *GameController::Ins;
    GamePlay& gp = *gc.gamePlay;
    ASSERT_EQ(gp.listMiniGob.size(), 3u);
    gp.SpawnStarLevel();
    gc.StartStar();
    gc.LoadLevel();
    frames(1);

    // Wave 1 measured on target, wave 2 empty; the census is skipped, the counts set directly.
    for (Item& item : *gc.listItem)
        if (item.isUsed)
            item.currentCount = static_cast<int32_t>(
                std::ceil(item.targetPercent * gp.scoring.MaxFor(item.id - 1) / 100.0));
    gc.CheckResult();
    frames(91);
    ASSERT_EQ(gc.WaveStar(), 2);
    ASSERT_EQ(gc.listItem, gp.listMiniGob[1]->listItem);
    for (Item& item : *gc.listItem) item.currentCount = 0;
    gc.CheckResult();
    frames(61 + 30);  // the pause, then the 0.4 s lose move

    const engine::Vec3 lose = UI::Ins->screenPoint->losePointMiniGob->position();
    const engine::Node& wave2 = gp.listMiniGob[1]->node();
    EXPECT_NEAR(wave2.position().x, lose.x, 1e-3);
    EXPECT_NEAR(wave2.position().y, lose.y, 1e-3);
    EXPECT_GT(std::fabs(gp.listMiniGob[0]->node().position().x - lose.x), 1e-2);
    EXPECT_TRUE(Extension::IsShown(UI::Ins->gamePlay->check));
}

}  // namespace
