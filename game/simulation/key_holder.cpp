/*
 * Shows the saved key count on a row of slot images by emptying every slot and then lighting the
 * first ones.
 */
#include "game/simulation/key_holder.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "game/state/game_manager.h"

void KeyHolder::Add() {
    list.clear();
    for (int i = 0; i < node().childCount(); ++i)
        if (auto* image = node().GetChild(i)->GetComponent<engine::ui::Image>())
            list.push_back(image);
}

void KeyHolder::OnCloned(const engine::CloneMap& map) {
    // The copied list still holds the original's images, so each pointer is exchanged for its
    // counterpart in the clone.
    for (auto*& image : list) image = map.Map(image);
}

void KeyHolder::Start() {
    OnChangeKey();
}

void KeyHolder::Refresh() {
    for (auto* image : list)
        if (image) image->SetSprite(inActive);
}

void KeyHolder::OnChangeKey() {
    Refresh();
    const int keys = GameManager::Ins ? GameManager::Ins->NumberKey() : 0;
    // Keys beyond the slots are not shown: 5 keys on 3 slots light 3.
    const int lit = std::clamp(keys, 0, static_cast<int>(list.size()));
    for (int i = 0; i < lit; ++i)
        if (list[static_cast<size_t>(i)]) list[static_cast<size_t>(i)]->SetSprite(active);
}

int KeyHolder::LitCount() const {
    return static_cast<int>(std::count_if(list.begin(), list.end(), [this](auto* image) {
        return image && image->sprite() == active;
    }));
}
