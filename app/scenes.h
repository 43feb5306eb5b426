#pragma once

namespace engine {
class Engine;
}

namespace app {

class StateRegistry;

enum class SceneKind { Demo, Game };

/// The scene a run builds when neither --demo nor --game is given; --demo still runs the demo.
constexpr SceneKind kDefaultScene = SceneKind::Game;

/// Builds the run's scene and registers its state reporters: the game (BuildGameScene, with
/// ReportGameState for the "state" command, game/scene/game_scene.h) or the demo.
void BuildScene(engine::Engine& engine, StateRegistry& state, SceneKind kind);

const char* SceneKindName(SceneKind kind);

}  // namespace app
