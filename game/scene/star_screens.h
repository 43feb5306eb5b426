#pragma once

namespace engine {
class Node;
}
struct GameScene;
class UIGamePlay;

/// The star level's start screen and reward screen, hidden, under `parent` (the in-game
/// screens' holder), into `screens`; the level clear screen then leads into them every fourth
/// level.
void BuildStarScreens(GameScene& scene, engine::Node& parent, UIGamePlay& screens);
