/*
 * Shows one lid or cup in a shop cell and puts it in use when tapped or won. OnShowLids and
 * OnShowCups copy a table row into the cell and set its type, which decides the table and the
 * change call used later. The copy supplies the id, while the unlock check before a selection goes
 * back to the table. SelectItem serves taps and BuyItem the end of a draw.
 */
#include "game/screens/item_deco.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/levels/game_controller.h"
#include "game/screens/decoration.h"
#include "game/screens/extension.h"
#include "game/simulation/gob_controller.h"
#include "game/state/game_manager.h"

namespace {
// Ids are used as table positions; one outside the table gives null, which callers treat as
// locked.
template <class T>
const T* Row(const std::vector<T>& table, int32_t id) {
    return id >= 0 && id < static_cast<int32_t>(table.size()) ? &table[static_cast<size_t>(id)]
                                                              : nullptr;
}

// Runs after ChangeCup or ChangeLid, so the sprite is fetched with the new choice already made.
void DressCup() {
    if (GameController::Ins && GameController::Ins->GobGroup)
        GameController::Ins->GobGroup->GetSprite();
}
}  // namespace

void ItemDeco::Awake() {
    if (!itemDecobtn) itemDecobtn = node().GetComponent<engine::ui::Button>();
}

// The copied pointers still aim at the source cell's parts, so each goes through the map.
void ItemDeco::OnCloned(const engine::CloneMap& map) {
    bgImg = map.Map(bgImg);
    contentImg = map.Map(contentImg);
    hidenContent = map.Map(hidenContent);
    selectImg = map.Map(selectImg);
    itemDecobtn = map.Map(itemDecobtn);
    decoration = map.Map(decoration);
}

void ItemDeco::SetActive(bool on) {
    active_ = on;
    if (selectImg) selectImg->SetActive(on);
    if (bgImg) bgImg->SetSprite(on ? bgUsed : bgUnUsed);
}

void ItemDeco::ShowPicture(const std::string& art, bool unlocked) {
    if (contentImg) {
        contentImg->SetSprite(art);
        contentImg->node().SetActive(unlocked);
    }
    if (hidenContent) hidenContent->SetActive(!unlocked);
}

void ItemDeco::OnShowLids(const LidDataItem& lid) {
    lidItemDeco = lid;
    type = TypeItemDeco::lid;
    ShowPicture(lid.lidSr, lid.isUnlocked);
    SetActive(lid.isUsed);
}

void ItemDeco::OnShowCups(const CupDataItem& cup) {
    cupItemDeco = cup;
    type = TypeItemDeco::cup;
    ShowPicture(cup.cupSr, cup.isUnlocked);
    SetActive(cup.isUsed);
}

// Reads the live row, because the cell's copy keeps the flag it had when last shown. Without a
// GameManager the item counts as locked.
bool ItemDeco::GetIsUnclock() const {
    const GameManager* gm = GameManager::Ins;
    if (!gm) return false;
    if (type == TypeItemDeco::cup) {
        const CupDataItem* cup = Row(gm->cupData.cupDatas, cupItemDeco.id);
        return cup && cup->isUnlocked;
    }
    const LidDataItem* lid = Row(gm->lidData.lidDatas, lidItemDeco.id);
    return lid && lid->isUnlocked;
}

int32_t ItemDeco::GetId() const {
    return type == TypeItemDeco::cup ? cupItemDeco.id : lidItemDeco.id;
}

bool ItemDeco::ShowsUnlocked() const {
    return contentImg && contentImg->node().activeSelf();
}

void ItemDeco::SelectItem() {
    if (!GetIsUnclock() || active_) return;
    // The old cell first: should it be this very cell (shown stale), it must end up marked.
    if (decoration) decoration->UnSelectItem(type);
    // Marked before the manager is told, so a second tap stops at the active_ test.
    SetActive(true);
    if (GameManager* gm = GameManager::Ins) {
        if (type == TypeItemDeco::cup)
            gm->ChangeCup(GetId());
        else
            gm->ChangeLid(GetId());
    }
    DressCup();
}

// Clears no other cell's marker: the draw does that before calling this. The picture replaces the
// placeholder here because ShowPicture is not run again.
void ItemDeco::BuyItem() {
    if (type != TypeItemDeco::lid) return;
    SetActive(true);
    if (contentImg) contentImg->node().SetActive(true);
    if (hidenContent) hidenContent->SetActive(false);
    GameManager* gm = GameManager::Ins;
    if (!gm) return;
    gm->ChangeLid(lidItemDeco.id);
    DressCup();
    // Copied after ChangeLid, so the cell holds the row as that call left it.
    if (const LidDataItem* lid = Row(gm->lidData.lidDatas, lidItemDeco.id)) lidItemDeco = *lid;
}
