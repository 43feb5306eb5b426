#pragma once
// Builders of the chest popup and of the lid popup that opens over it.

namespace engine {
class Node;
}
struct GameScene;
class Chest;
class UnclockLid;

/// The chest popup under the popup layer's panel, hidden; the level clear screen offers it.
Chest* BuildChestPopup(GameScene& scene, engine::Node& panel);
/// The lid won from a chest, hidden; built after the chest so it draws over it.
UnclockLid* BuildUnclockLidPopup(GameScene& scene, engine::Node& panel);
