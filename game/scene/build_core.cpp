/*
 * Builds the root nodes and the manager components, keeping their pointers in GameScene, where
 * BuildHud and BuildDecoration read some of them.
 */
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/scene/game_scene.h"
#include "game/simulation/poolers.h"
#include "game/state/content_loader.h"
#include "game/state/game_manager.h"

void BuildCore(GameScene& scene) {
    engine::Scene& s = scene.engine.scene();
    scene.managers = &s.CreateNode("Managers");
    scene.templates = &s.CreateNode("Templates");
    // Switched off while still empty, before anything is parented under it.
    scene.templates->SetActive(false);
    scene.world = &s.CreateNode("World");

    // A broken table stops the start here with a message naming file, row and field.
    scene.gameManager = s.CreateNode("GameManager", scene.managers)
                            .AddComponent<GameManager>(LoadGameContent(GameContentDir()));
    scene.poolers = s.CreateNode("Poolers", scene.managers).AddComponent<Poolers>();
    scene.gameController =
        s.CreateNode("GameController", scene.managers).AddComponent<GameController>();
    scene.gamePlay = s.CreateNode("GamePlay", scene.managers).AddComponent<GamePlay>();
    // Linked only now, because the controller is created before GamePlay exists.
    scene.gameController->gamePlay = scene.gamePlay;
    GamePlay* gamePlay = scene.gamePlay;
    // Reads Spawn at each call, so later changes to it are seen; the captured pointer needs
    // GamePlay to outlive the callback.
    scene.poolers->levelPreviewContainer = [gamePlay] { return gamePlay->Spawn; };
}
