#pragma once

namespace engine {
class Node;
}
struct GameScene;
class UICheck;
class LevelClear;

/// The check screen after a failed drink, hidden, under `parent` (the in-game screens' holder).
UICheck* BuildCheckScreen(GameScene& scene, engine::Node& parent);
/// The level clear screen after a passed drink, hidden, under `parent`.
LevelClear* BuildLevelClearScreen(GameScene& scene, engine::Node& parent);
