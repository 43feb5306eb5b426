/*
 * Switches a reward cell between dark and lit, using the child nodes that Add looked up
 * beforehand. With an EffectTween the tick waits for the effect's callback; without one it shows
 * at once.
 */
#include "game/levels/reward_item.h"

#include "engine/scene/node.h"
#include "engine/ui/text.h"
#include "game/screens/effect_tween.h"

void RewardItem::SetActive(bool active) {
    // Stored before the effect starts, because the callback reads it to decide about the tick.
    _active = active;
    if (active && EffectTween::Ins) {
        EffectTween::Ins->EffectTarget(node(), [this] {
            // Darkened again while it pulsed: the tick stays off.
            if (_active && tickImg) tickImg->SetActive(true);
        });
    } else if (active) {
        if (tickImg) tickImg->SetActive(true);
    } else if (tickImg) {
        tickImg->SetActive(false);
    }
    if (ActiveImg) ActiveImg->SetActive(active);
}

void RewardItem::Add() {
    ActiveImg = node().GetChild(0);
    tickImg = node().GetChild(2);
    engine::Node* number = node().GetChild(3);
    numberTxt = number ? number->GetComponent<engine::ui::Text>() : nullptr;
}
