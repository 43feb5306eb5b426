/*
 * Builds the chosen scene and connects its state reporters, one for each area in the game's case.
 */
#include "app/scenes.h"

#include "app/demo_scene.h"
#include "app/state_registry.h"
#include "game/scene/game_scene.h"

namespace app {

void BuildScene(engine::Engine& engine, StateRegistry& state, SceneKind kind) {
    if (kind == SceneKind::Game) {
        ::BuildGameScene(engine);
        // The report function is copied into the reporter, but the engine is held by reference and
        // must outlive its use.
        for (const GameStateArea& area : ::GameStateAreas())
            state.Add(area.name, [&engine, report = area.report](nlohmann::ordered_json& out) {
                report(engine, out);
            });
        return;
    }
    BuildDemoScene(engine, state);
}

const char* SceneKindName(SceneKind kind) {
    return kind == SceneKind::Game ? "game" : "demo";
}

}  // namespace app
