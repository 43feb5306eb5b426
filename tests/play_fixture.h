#pragma once
// A small play world for the cup, pour controls, pieces and pickups: an engine on a temp data
// folder, the progress store, the pool, and a level controller and level data that are plain
// objects (only their fields and counts are used, so no level flow runs).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/simulation/piece_contact.h"
#include "game/simulation/poolers.h"
#include "game/state/game_manager.h"
#include "state_temp_dir.h"

struct PlayFixture : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60;

    TempDir dir;
    std::unique_ptr<engine::Engine> engine;
    GameController controller;
    GamePlay play;
    GameManager* gm = nullptr;
    Poolers* pool = nullptr;
    engine::Node* templates = nullptr;

    void SetUp() override {
        engine::EngineConfig config;
        config.withRenderer = false;
        config.withAudio = false;
        config.debug = true;  // tests drive the tester keys and buttons
        config.dataDir = dir.path();
        engine = std::make_unique<engine::Engine>(config);
        engine::Scene& s = engine->scene();
        static const GameContent content = LoadGameContent(GameContentDir());
        gm = s.CreateNode("GameManager").AddComponent<GameManager>(content);
        pool = s.CreateNode("Poolers").AddComponent<Poolers>();
        templates = &s.CreateNode("Templates");
        templates->SetActive(false);
        GameController::Ins = &controller;
        controller.gamePlay = &play;
        play.listItem = std::make_shared<std::vector<Item>>(NewItemList());
        controller.listItem = play.listItem;
    }
    void TearDown() override {
        GameController::Ins = nullptr;
        engine.reset();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }

    /// A piece template: a dynamic circle with the component `Item`.
    template <class Item>
    engine::Node* PieceTemplate(const char* name, float radius = 0.1f) {
        engine::Node& n = engine->scene().CreateNode(name, templates);
        n.AddComponent<Item>();
        n.AddComponent<engine::physics::Body>();
        n.AddComponent<engine::physics::CircleCollider>(
            engine::physics::CircleColliderDef{.radius = radius});
        return &n;
    }

    /// A static box tagged `tag` centred at `centre`.
    engine::Node& Slab(const char* tag, engine::Vec2 centre, engine::Vec2 size) {
        engine::Node& n = engine->scene().CreateNode(tag);
        n.SetTag(tag);
        n.SetPosition({centre.x, centre.y, 0});
        n.AddComponent<engine::physics::BoxCollider>(engine::physics::BoxColliderDef{.size = size});
        return n;
    }

    int Active(const engine::Node& tmpl) const {
        const auto* copies = pool->CopiesOf(tmpl);
        int n = 0;
        if (copies)
            for (auto* c : *copies) n += c->m_Obj->activeSelf() ? 1 : 0;
        return n;
    }
    int Copies(const engine::Node& tmpl) const {
        const auto* copies = pool->CopiesOf(tmpl);
        return copies ? static_cast<int>(copies->size()) : 0;
    }
    int32_t Slot(int i) const { return (*play.listItem)[static_cast<size_t>(i)].currentCount; }
};
