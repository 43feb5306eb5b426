#pragma once

namespace engine {
class Engine;
}

namespace app {

class StateRegistry;

/// A small scene that shows every engine room working: pearls falling into a cup (physics), a
/// button that drops more (UI), a counter text, a pulsing coin (tween), SVG sprites, and the
/// staggered drops as a routine. Reports itself as "demo" in the state snapshot:
/// {"drops": clicks so far, "circles": pearls in play, "inCup": pearls inside the cup,
///  "pulse": the coin's scale, "first": [x, y] of the first pearls (metres)}.
void BuildDemoScene(engine::Engine& engine, StateRegistry& state);

}  // namespace app
