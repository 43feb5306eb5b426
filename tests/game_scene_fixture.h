#pragma once
// The whole game scene as the game builds it, on a temp data folder, without a window, sound
// or renderer: for tests that play through the HUD's buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/ui/ui_system.h"
#include "game/scene/game_scene.h"
#include "tests/state_temp_dir.h"

struct GameSceneRun {
    TempDir dir;
    std::unique_ptr<engine::Engine> engine;

    explicit GameSceneRun(int width = 1080, int height = 1920) {
        engine::EngineConfig c;
        c.withRenderer = false;
        c.withAudio = false;
        c.width = width;
        c.height = height;
        c.dataDir = dir.path();
        engine = std::make_unique<engine::Engine>(c);
        BuildGameScene(*engine);
    }
    void Frame() { engine->RunFrame(1.0f / 60); }
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) Frame();
    }
    /// Where a press on the button lands, window pixels.
    engine::Vec2 TapPoint(const std::string& id) {
        for (const auto& b : engine->ui().Buttons())
            if (b.id == id) return b.tapPoint;
        ADD_FAILURE() << "no button " << id;
        return {};
    }
};
