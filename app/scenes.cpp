#include "app/scenes.h"

#include "app/demo_scene.h"
#include "app/state_registry.h"
#include "game/scene/game_scene.h"

namespace app {

void BuildScene(engine::Engine& engine, StateRegistry& state, SceneKind kind) {
    if (kind == SceneKind::Game) {
        ::BuildGameScene(engine);
        state.Add("game",
                  [&engine](nlohmann::ordered_json& out) { ::ReportGameState(engine, out); });
        return;
    }
    BuildDemoScene(engine, state);
}

const char* SceneKindName(SceneKind kind) {
    return kind == SceneKind::Game ? "game" : "demo";
}

}  // namespace app
