#include "game/simulation/shield.h"

#include "engine/scene/node.h"

void Shield::OnShow() { node().SetActive(true); }
void Shield::OnHide() { node().SetActive(false); }
