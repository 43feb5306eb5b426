/*
 * Drives the shop popup: fills its pages, wires its buttons, turns pages and closes it. Start
 * hands every list and cell a pointer back to the shop, through which they can reach the shared
 * `isRolling` flag and the marker methods. Lids are numbered straight through the pages, so a lid
 * id splits into a page and a cell. Closing goes from OnClose through the clip's event to Close,
 * which tells the popup layer.
 */
#include "game/screens/decoration.h"

#include "engine/clips/animation.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "game/screens/effect_tween.h"
#include "game/screens/item_deco.h"
#include "game/screens/list_deco.h"
#include "game/screens/ui.h"
#include "game/screens/ui_popup.h"
#include "game/state/game_manager.h"

namespace {
constexpr const char* kCloseClip = "DecorationClose";
constexpr const char* kCloseEvent = "Close";

void Bind(engine::ui::Button* button, std::function<void()> action) {
    if (button) button->onClick.AddListener(std::move(action));
}

// Gives null for a missing list or an index outside it, so callers pass an index unchecked and
// test only the result.
ItemDeco* Cell(ListDeco* list, int a) {
    if (!list || a < 0 || a >= static_cast<int>(list->list.size())) return nullptr;
    return list->list[static_cast<size_t>(a)];
}
}  // namespace

void Decoration::OnCloned(const engine::CloneMap& map) {
    // The copied pointers still aim at the original's objects; the map swaps each for its
    // counterpart in the clone.
    for (auto*& list : listDecos) list = map.Map(list);
    close = map.Map(close);
    animation = map.Map(animation);
    scroll = map.Map(scroll);
    previousPage = map.Map(previousPage);
    nextPage = map.Map(nextPage);
}

ListDeco* Decoration::List(int k) const {
    return k >= 0 && k < static_cast<int>(listDecos.size()) ? listDecos[static_cast<size_t>(k)]
                                                            : nullptr;
}

void Decoration::RefreshLists() {
    // Each page gets the id of its first lid: page 2 starts at 18.
    for (int k = 0; k < kLidLists; ++k)
        if (ListDeco* list = List(k)) list->OnShowLids(k * kLidsPerList);
    if (ListDeco* cups = List(kCupList)) cups->OnShowCups();
    GetCoinTexts();
}

void Decoration::OnShow() {
    IPopup::OnShow();
    // Every page, not just the rare lids and the cups: a lid won from a chest must show as
    // owned, and the marker must sit on the lid in use, or tapping the old one does nothing.
    RefreshLists();
}

void Decoration::Start() {
    RefreshLists();
    Bind(close, [this] { OnClose(); });
    for (ListDeco* list : listDecos) {
        if (!list) continue;
        list->decoration = this;
        for (ItemDeco* cell : list->list)
            if (cell) cell->decoration = this;
        Bind(list->randomBtn, [list] { list->GetRandomLid(); });
    }
    Bind(previousPage, [this] { TurnPage(-1); });
    Bind(nextPage, [this] { TurnPage(+1); });
    if (animation) animation->SetEventHandler(kCloseEvent, [this] { Close(); });
}

void Decoration::Update() {
    if (!scroll) return;
    // An arrow shows only where it can turn the page.
    const bool free = scroll->horizontal();
    // With seven pages the back arrow is off on page 0 and the forward arrow on page 6; both are
    // off while horizontal scrolling is disabled.
    const int page = scroll->page();
    if (previousPage) previousPage->node().SetActive(free && page > 0);
    if (nextPage) nextPage->node().SetActive(free && page < scroll->pageCount() - 1);
}

void Decoration::GetCoinTexts() {
    for (ListDeco* list : listDecos)
        if (list) list->GetCoinText();
}

// Looks up the id GameManager holds at this moment, so a caller that changes the choice must call
// this before it stores the new id.
void Decoration::UnSelectItem(TypeItemDeco type) {
    const GameManager* gm = GameManager::Ins;
    if (!gm) return;
    if (type == TypeItemDeco::cup) {
        if (ItemDeco* cell = Cell(List(kCupList), gm->IDCup())) cell->UnSelectItem();
        return;
    }
    UnSelectItem(gm->IDLid());
}

void Decoration::UnSelectItem(int id) {
    if (id < 0) return;
    // Lid 23 is on page 2 (23 / 9), cell 5 (23 % 9).
    if (ItemDeco* cell = Cell(List(id / kLidsPerList), id % kLidsPerList)) cell->UnSelectItem();
}

void Decoration::OnClose() {
    if (isRolling) return;
    // Set before the clip starts, so a second tap during the closing returns at the check above.
    isRolling = true;
    // With no animation, or a clip that fails to start, there is no event to wait for, so the
    // closing finishes here; otherwise `isRolling` would stay set.
    if (!animation || !animation->Play(kCloseClip)) Close();
}

void Decoration::Close() {
    // The shop object outlives the closing, and a flag left on would block OnClose the next time
    // it is shown.
    isRolling = false;
    if (EffectTween::Ins) EffectTween::Ins->PlaySequence();
    if (UI::Ins && UI::Ins->popup)
        UI::Ins->popup->OnHide(this);
    else
        IPopup::OnHide();
}

void Decoration::ChangeScroll() {
    if (scroll) scroll->SetHorizontal(!scroll->horizontal());
}

void Decoration::TurnPage(int by) {
    // Arrow taps do nothing while scrolling is locked, which keeps the page still during a draw.
    if (!scroll || !scroll->horizontal()) return;
    scroll->GlideToPage(scroll->page() + by);
}
