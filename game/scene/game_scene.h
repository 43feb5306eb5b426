#pragma once
#include <nlohmann/json.hpp>
#include <vector>

namespace engine {
class Engine;
class Node;
}  // namespace engine

class GameManager;
class GameController;
class GamePlay;
class Poolers;
class UI;
class Coins;
class MainResult;
class EffectTween;
class ScreenPoint;
class UIMain;
class ManagerAds;

/// What the scene builders share while they author the game scene. Each area of the scene has
/// its own builder (one file each); they run in a fixed order before the first frame and fill in
/// the fields of the singletons that belong to their area.
struct GameScene {
    engine::Engine& engine;
    /// Switched-off holder of every template, so templates never draw or simulate.
    engine::Node* templates = nullptr;
    /// Parent of the world objects (cup, pipe, preview cups, spill surface).
    engine::Node* world = nullptr;
    /// Parent of the singletons' nodes.
    engine::Node* managers = nullptr;

    GameManager* gameManager = nullptr;
    GameController* gameController = nullptr;
    GamePlay* gamePlay = nullptr;
    Poolers* poolers = nullptr;

    // Screens (BuildScreens). Interface layers, bottom to top: `hudRoot` (the HUD goes here),
    // the rank stamp, the result screens, the popup layer, the coin counter, then `uiTop`.
    UI* ui = nullptr;
    /// The canvas root of the game's interface.
    engine::Node* uiCanvas = nullptr;
    /// Safe-area panel holder for the main HUD (UIMain), drawn under every screen.
    engine::Node* hudRoot = nullptr;
    /// Full-screen holder above everything else in the interface, for the shield.
    engine::Node* uiTop = nullptr;
    Coins* coins = nullptr;
    /// The rank stamp, for the HUD's `mainResult`; the HUD may move it under its own nodes.
    MainResult* mainResult = nullptr;
    EffectTween* effectTween = nullptr;
    ScreenPoint* screenPoint = nullptr;

    // HUD and ads (BuildHud, BuildAds).
    UIMain* uiMain = nullptr;
    ManagerAds* managerAds = nullptr;
};

/// Authors the whole game scene into the engine's scene.
void BuildGameScene(engine::Engine& engine);

/// Adds the game's members to the control channel's `state` answer.
void ReportGameState(engine::Engine& engine, nlohmann::ordered_json& state);

/// One area of the game's `state` members, reported on its own so an answer that asks for a few
/// members builds only the areas that hold them.
struct GameStateArea {
    const char* name;
    void (*report)(engine::Engine& engine, nlohmann::ordered_json& state);
};
/// Every area, in report order.
const std::vector<GameStateArea>& GameStateAreas();

// The areas, in build order. Each lives in its own build_*.cpp.
void BuildCore(GameScene& scene);       // singletons, holders, content tables
void BuildScreens(GameScene& scene);    // UI root, anchors, popups, coin counter, stamp, effects
void BuildAudio(GameScene& scene);      // audio manager and its clips
void BuildLiquid(GameScene& scene);     // liquid spawner, particle store, metaball layer
void BuildPlayWorld(GameScene& scene);  // cup, lid, scan bar, preview cups, pipe, pieces, bonuses
void BuildHud(GameScene& scene);        // main HUD and pour buttons
void BuildAds(GameScene& scene);        // ad manager and the local ad network
