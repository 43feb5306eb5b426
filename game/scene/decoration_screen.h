#pragma once

namespace engine {
class Node;
}
struct GameScene;
class Decoration;

/// The decoration shop inside `popup` (the popup's hidden, full-screen node): a card with the
/// title ribbon, the close button, the row of seven pages and the page dots.
Decoration* BuildDecoration(GameScene& scene, engine::Node& popup);
