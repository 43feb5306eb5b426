/*
 * Switches the cover on and off; Awake ties the clip's event to OnHide, and OnShow then runs
 * onCover.
 */
#include "game/simulation/shield.h"

#include "engine/clips/animation.h"
#include "engine/scene/node.h"

void Shield::Awake() {
    if (auto* anim = node().GetComponent<engine::clips::Animation>())
        anim->SetEventHandler("OnHide", [this] { OnHide(); });
}

void Shield::OnShow() {
    node().SetActive(true);
    if (onCover) onCover();
}
void Shield::OnHide() {
    node().SetActive(false);
}
