#pragma once
// The whole game scene on the virtual clock, headless (ads play out at once), for the result
// screens: a level is given a liquid-only target, scored as passed or failed without pouring,
// and the screens are driven through their buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ads_control.h"
#include "game/ads/local_ad_network.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/levels/item.h"
#include "game/results/coins.h"
#include "game/results/level_clear.h"
#include "game/results/ui_check.h"
#include "game/scene/game_scene.h"
#include "game/screens/extension.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/ui_main.h"
#include "game/state/game_manager.h"
#include "tests/state_temp_dir.h"

namespace results_test {

struct ResultsGame : ::testing::Test {
    TempDir dir;
    std::unique_ptr<engine::Engine> engine;

    ResultsGame() { Make(); }

    /// A fresh game on a fresh data folder, at `level`, its first frames run.
    void Make(int level = 1) {
        engine.reset();
        engine::EngineConfig c;
        c.withRenderer = false;
        c.withAudio = false;
        c.debug = true;  // tests drive the tester keys and buttons
        c.width = 1080;
        c.height = 1920;
        c.dataDir = dir.path() + "/" + std::to_string(++runs_);
        engine = std::make_unique<engine::Engine>(c);
        BuildGameScene(*engine);
        Seconds(0.1f);
        if (level != 1) gm().SetLevel(level);
    }

    GameController& gc() { return *GameController::Ins; }
    GameManager& gm() { return *GameManager::Ins; }
    UICheck& check() { return *UI::Ins->gamePlay->check; }
    LevelClear& clear() { return *UI::Ins->gamePlay->levelClear; }
    LocalAds::Network& ads() { return *FindAdNetwork(*engine); }
    bool Shown(const engine::Component* c) { return Extension::IsShown(c); }

    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i)
            engine->RunFrame(1.0f / 60);
    }
    /// A press and release on the button, then the shield's fade.
    void Tap(const std::string& id) {
        engine::Vec2 at{-1, -1};
        for (const auto& b : engine->ui().Buttons())
            if (b.id == id) at = b.tapPoint;
        ASSERT_GE(at.x, 0) << "no button " << id;
        engine->input().PointerDown(0, at.x, at.y);
        engine->RunFrame(1.0f / 60);
        engine->input().PointerUp(0, at.x, at.y);
        engine->RunFrame(1.0f / 60);
        Seconds(0.6f);
    }

    /// Saves a recipe of (slot, target percent) and loads the level with it.
    void Target(const std::vector<std::pair<int, int>>& slots) {
        std::vector<Item> recipe = NewItemList();
        for (const auto& [slot, percent] : slots) {
            recipe[static_cast<size_t>(slot)].targetPercent = percent;
            recipe[static_cast<size_t>(slot)].isUsed = true;
        }
        gm().SetListItem(std::move(recipe));
        gc().LoadLevel();
        engine->RunFrame(1.0f / 60);
    }
    /// The liquid count that measures `percent` in `slot`.
    int CountFor(int slot, int percent) {
        const int max = gc().gamePlay->scoring.MaxFor(slot);
        return static_cast<int>(std::ceil(percent * max / 100.0));
    }
    /// Scores the working list with these liquid counts and waits out the result pause.
    void Score(const std::vector<std::pair<int, int>>& counts, float wait) {
        for (Item& item : *gc().listItem) item.currentCount = 0;
        for (const auto& [slot, count] : counts)
            (*gc().listItem)[static_cast<size_t>(slot)].currentCount = count;
        gc().CheckResult();
        Seconds(wait);
    }
    /// Every used liquid slot measured on target: a pass, and the level clear screen.
    void Pass() {
        std::vector<std::pair<int, int>> counts;
        for (const Item& item : *gc().listItem)
            if (item.isUsed)
                counts.emplace_back(item.id - 1, CountFor(item.id - 1, item.targetPercent));
        Score(counts, 1.7f);
    }
    /// Nothing poured: a fail, and the check screen.
    void Fail() { Score({}, 1.3f); }

private:
    int runs_ = 0;
};

}  // namespace results_test
