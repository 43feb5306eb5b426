/*
 * Copies the sprites of the cup and lid in use from GameManager's tables into two images every
 * frame, so a new choice shows without anyone notifying it.
 */
#include "game/screens/decoration_preview.h"

#include "engine/ui/image.h"
#include "game/state/game_manager.h"

void DecorationPreview::LateUpdate() {
    const GameManager* gm = GameManager::Ins;
    if (!gm) return;
    const auto& cups = gm->cupData.cupDatas;
    const auto& lids = gm->lidData.lidDatas;
    // An id outside the table leaves the image with its last sprite.
    if (cup && gm->IDCup() >= 0 && gm->IDCup() < static_cast<int>(cups.size()))
        cup->SetSprite(cups[static_cast<size_t>(gm->IDCup())].cupSr);
    if (lid && gm->IDLid() >= 0 && gm->IDLid() < static_cast<int>(lids.size()))
        lid->SetSprite(lids[static_cast<size_t>(gm->IDLid())].lidSr);
}

void DecorationPreview::OnCloned(const engine::CloneMap& map) {
    cup = map.Map(cup);
    lid = map.Map(lid);
}
