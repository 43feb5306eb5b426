/*
 * Passes one GameScene through the area builders in turn, so later areas find earlier ones'
 * pointers.
 */
#include "game/scene/game_scene.h"

#include "engine/engine.h"
#include "engine/scene/scene.h"

void BuildGameScene(engine::Engine& engine) {
    GameScene scene{engine};
    BuildCore(scene);
    BuildScreens(scene);
    BuildAudio(scene);
    BuildLiquid(scene);
    BuildPlayWorld(scene);
    BuildHud(scene);
    BuildAds(scene);
}
