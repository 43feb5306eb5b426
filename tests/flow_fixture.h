#pragma once
// A small game scene for the level flow: the core singletons and the screens as the game builds
// them, three preview cups, a bare HUD holding the rank stamp, and no cup, liquid or audio (the
// flow null-checks those).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/levels/mini_gob.h"
#include "game/scene/game_scene.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/ui_main.h"
#include "game/screens/ui_popup.h"
#include "game/state/game_manager.h"
#include "tests/state_temp_dir.h"

namespace flow_test {

inline constexpr float kFrame = 1.0f / 60;

struct FlowFixture : ::testing::Test {
    TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<GameScene> scene;

    static engine::EngineConfig Config(const std::string& dataDir) {
        engine::EngineConfig c;
        c.withRenderer = false;
        c.withAudio = false;
        c.debug = true;  // tests drive the tester keys and buttons
        c.width = 1080;
        c.height = 1920;
        c.dataDir = dataDir;
        return c;
    }

    FlowFixture() {
        engine = std::make_unique<engine::Engine>(Config(dir.path()));
        scene = std::make_unique<GameScene>(GameScene{*engine});
        BuildCore(*scene);
        BuildScreens(*scene);
        engine::Scene& s = engine->scene();
        auto* hud = s.CreateNode("UIMain", scene->hudRoot).AddComponent<UIMain>();
        hud->mainResult = scene->mainResult;
        scene->ui->gamePlay->main = hud;
        for (int i = 0; i < 3; ++i) {
            engine::Node& cup = s.CreateNode("MiniGob" + std::to_string(i), scene->world);
            cup.SetPosition({-4.0f + static_cast<float>(i), 4, 0});
            s.CreateNode("Glass", &cup);
            s.CreateNode("Spawn", &cup);
            s.CreateNode("Liquid", &cup).AddComponent<engine::render::Sprite>();
            scene->gamePlay->listMiniGob.push_back(cup.AddComponent<MiniGob>());
        }
    }

    GameController& gc() { return *scene->gameController; }
    GamePlay& gp() { return *scene->gamePlay; }
    GameManager& gm() { return *scene->gameManager; }
    UIGamePlay& screens() { return *UI::Ins->gamePlay; }
    UIPopup& popup() { return *UI::Ins->popup; }
    MiniGob& cup(int i) { return *gp().listMiniGob[static_cast<size_t>(i)]; }

    void Frame() { engine->RunFrame(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    /// Every used slot of the working list measured exactly on target.
    void PourPerfect() {
        for (Item& item : *gc().listItem)
            if (item.isUsed) {
                const int max = gp().scoring.MaxFor(item.id - 1);
                item.currentCount =
                    static_cast<int32_t>(std::ceil(item.targetPercent * max / 100.0));
            }
    }
    /// Nothing poured.
    void PourNothing() {
        for (Item& item : *gc().listItem) item.currentCount = 0;
    }
};

}  // namespace flow_test
