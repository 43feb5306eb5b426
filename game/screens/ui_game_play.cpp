/*
 * Draws the rare reward on offer. Start draws once, RefreshRareOffer draws again when the item has
 * been unlocked meanwhile, and both go through GetRandomRareCup, which leaves its result in
 * idReward.
 */
#include "game/screens/ui_game_play.h"

#include "engine/engine.h"
#include "game/screens/unclock_rare_cup.h"
#include "game/state/game_manager.h"

namespace {
// Only the last five lids of the table are rare.
constexpr int kFirstRareLid = 45;
constexpr int kLastRareLid = 49;
}  // namespace

void UIGamePlay::Start() {
    GetRandomRareCup();
}

void UIGamePlay::GetRandomRareCup() {
    // Cleared first, so a missing GameManager or an empty candidate list leaves -1, no offer.
    idReward = -1;
    const GameManager* gm = GameManager::Ins;
    if (!gm) return;
    std::vector<int32_t> candidates;
    const auto& lids = gm->lidData.lidDatas;
    for (int i = kFirstRareLid; i <= kLastRareLid && i < static_cast<int>(lids.size()); ++i)
        if (!lids[static_cast<size_t>(i)].isUnlocked)
            candidates.push_back(lids[static_cast<size_t>(i)].id);
    for (const CupDataItem& cup : gm->cupData.cupDatas)
        if (!cup.isUnlocked) candidates.push_back(cup.id);
    if (candidates.empty()) return;
    // Range leaves out its upper end: 4 candidates give picks 0 to 3.
    const int pick = engine().random().Range(0, static_cast<int>(candidates.size()));
    idReward = candidates[static_cast<size_t>(pick)];
}

void UIGamePlay::RefreshRareOffer() {
    const GameManager* gm = GameManager::Ins;
    if (!gm || idReward < 0) return;
    // The drawn id is used as a table position, so in both tables an item's id must equal its
    // index.
    const size_t at = static_cast<size_t>(idReward);
    const bool owned =
        UnclockRareCup::IsCup(idReward)
            ? at < gm->cupData.cupDatas.size() && gm->cupData.cupDatas[at].isUnlocked
            : at < gm->lidData.lidDatas.size() && gm->lidData.lidDatas[at].isUnlocked;
    if (owned) GetRandomRareCup();
}
