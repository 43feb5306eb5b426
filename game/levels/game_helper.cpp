/*
 * Switches off a node's direct children; they stay attached to it.
 */
#include "game/levels/game_helper.h"

#include "engine/scene/node.h"

void GameHelper::HideAllChilds(engine::Node& node) {
    for (int i = 0; i < node.childCount(); ++i) node.GetChild(i)->SetActive(false);
}
