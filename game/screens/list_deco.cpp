/*
 * Fills a page's cells from the lid or cup table and runs the paid random draw for lids. A draw
 * goes from GetRandomLid through StartDraw to the Draw coroutine, which calls BuyItem on the
 * winner and then EndDraw to write the coins and price. decoration->isRolling spans that run and
 * turns away a second draw. coinUpdate and raisedPrice_ carry the outcome across the waits, so
 * both are set before the coroutine starts.
 */
#include "game/screens/list_deco.h"

#include <optional>
#include <string>

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/manager_ads.h"
#include "game/audio/audio_manager.h"
#include "game/levels/game_controller.h"
#include "game/results/coins.h"
#include "game/screens/decoration.h"
#include "game/screens/item_deco.h"
#include "game/screens/roulette_plan.h"
#include "game/state/game_manager.h"

namespace {
// Pages can be shown repeatedly, so old listeners go first; otherwise each showing would add
// another call per tap.
void BindClick(engine::ui::Button* button, std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
}
}  // namespace

void ListDeco::OnCloned(const engine::CloneMap& map) {
    for (auto*& cell : list) cell = map.Map(cell);
    for (auto*& cell : listItemDeco) cell = map.Map(cell);
    randomBtn = map.Map(randomBtn);
    coinText = map.Map(coinText);
    decoration = map.Map(decoration);
    randomImg = map.Map(randomImg);
    completeTxt = map.Map(completeTxt);
}

// Only ever hides the button. completeTxt follows the button's own active state, so it also
// appears when the button was hidden elsewhere.
void ListDeco::HideRandomIfComplete() {
    if (!randomBtn) return;
    const bool complete = CheckListItemDeco();
    if (complete) randomBtn->node().SetActive(false);
    if (completeTxt) completeTxt->SetActive(!randomBtn->node().activeSelf());
}

void ListDeco::LateUpdate() {
    if (!randomImg || type == TypeRandomLid::Video || !GameManager::Ins) return;
    // A balance equal to the price is enough, matching the test in GetRandomLid.
    const bool affordable = GameManager::Ins->Coins() >= Price();
    randomImg->SetColor(affordable ? engine::Color::White() : tooDear);
}

void ListDeco::OnShowLids(int startAt) {
    const GameManager* gm = GameManager::Ins;
    if (!gm) return;
    const auto& lids = gm->lidData.lidDatas;
    for (size_t a = 0; a < list.size(); ++a) {
        ItemDeco* cell = list[a];
        // With startAt 9, cell 2 shows row 11. Cells past the table's end keep their content and
        // listeners.
        const size_t at = static_cast<size_t>(startAt) + a;
        if (!cell || at >= lids.size()) continue;
        cell->OnShowLids(lids[at]);
        BindClick(cell->itemDecobtn, [cell] { cell->SelectItem(); });
    }
    HideRandomIfComplete();
}

void ListDeco::OnShowCups() {
    const GameManager* gm = GameManager::Ins;
    if (!gm) return;
    const auto& cups = gm->cupData.cupDatas;
    for (size_t a = 0; a < list.size() && a < cups.size(); ++a) {
        ItemDeco* cell = list[a];
        if (!cell) continue;
        cell->OnShowCups(cups[a]);
        BindClick(cell->itemDecobtn, [cell] { cell->SelectItem(); });
    }
}

// Asks each cell for its table state, so a lid just won drops out. Candidates keep the order of
// `list`, and cup cells are left out.
bool ListDeco::CheckListItemDeco() {
    listItemDeco.clear();
    for (ItemDeco* cell : list)
        if (cell && cell->type == TypeItemDeco::lid && !cell->GetIsUnclock())
            listItemDeco.push_back(cell);
    return listItemDeco.empty();
}

int32_t ListDeco::Price() const {
    const GameManager* gm = GameManager::Ins;
    if (!gm) return 0;
    switch (type) {
        case TypeRandomLid::numberFirstDeco:
            return gm->NumberFirstDeco();
        case TypeRandomLid::numberSecondsDeco:
            return gm->NumberSecondsDeco();
        case TypeRandomLid::Video:
            return 0;
    }
    return 0;
}

void ListDeco::GetCoinText() {
    if (coinText && type != TypeRandomLid::Video) coinText->SetText(std::to_string(Price()));
}

// The rolling test comes before CheckListItemDeco, so a refused tap does not rebuild the
// candidates of a running draw.
void ListDeco::GetRandomLid() {
    GameManager* gm = GameManager::Ins;
    if (!gm || (decoration && decoration->isRolling) || CheckListItemDeco()) return;
    if (type == TypeRandomLid::Video) {
        auto earned = [this](bool ok) {
            // The shop may have closed, or another draw begun, while the video played.
            if (!ok || !isActiveAndEnabled() || (decoration && decoration->isRolling)) return;
            if (!GameManager::Ins) return;
            // A zero raisedPrice_ tells EndDraw to leave both saved prices alone. The balance is
            // read now, after the video, and passed on whole.
            raisedPrice_ = 0;
            StartDraw(GameManager::Ins->Coins());
        };
        if (ManagerAds::Ins)
            ManagerAds::Ins->ShowRewardedVideo(earned);
        else
            earned(false);
        return;
    }
    const int32_t price = Price();
    if (gm->Coins() < price) return;
    // The price rises and the coins go when the draw ends, with the lid won: the counter shows
    // the balance to come meanwhile.
    raisedPrice_ = price + PriceStep(type);
    // With 500 coins and a price of 200, coinUpdate becomes 300 while the manager still holds 500.
    // StartDraw must run before TempCoin, which is handed coinUpdate.
    StartDraw(gm->Coins() - price);
    if (GameController::Ins && GameController::Ins->coinsHolder)
        GameController::Ins->coinsHolder->TempCoin(coinUpdate);
}

void ListDeco::StartDraw(int32_t coinsAfter) {
    if (decoration) {
        decoration->isRolling = true;
        decoration->ChangeScroll();
    }
    coinUpdate = coinsAfter;
    if (decoration) decoration->GetCoinTexts();
    StartRoutine(Draw());
}

engine::Routine ListDeco::Draw() {
    CheckListItemDeco();
    if (AudioManager::Ins) AudioManager::Ins->PlaySound(SoundType::Roll);
    // Id of the lid marked at the moment, at first the one in use; each step clears it before
    // marking the next.
    int32_t lit = GameManager::Ins ? GameManager::Ins->IDLid() : 0;
    const std::vector<RouletteStep> plan =
        PlanRoulette(numberRandom, static_cast<int>(listItemDeco.size()), engine().random());
    // Ten steps give nine highlights, with waits from 0.1 s to 0.5 s, about 1.9 s in all.
    // Candidates are indexes into listItemDeco, so its size and order must hold through the waits.
    for (const RouletteStep& step : plan) {
        co_await engine::WaitSeconds{step.wait};
        if (decoration) decoration->UnSelectItem(lit);
        ItemDeco* cell = listItemDeco[static_cast<size_t>(step.candidate)];
        cell->SetActive(true);
        lit = cell->GetId();
    }
    // With nothing lit (one candidate, or a single step) the lid in use is still marked.
    if (decoration) decoration->UnSelectItem(lit);
    // A run ended before this point bought nothing and paid nothing.
    std::optional<GameManager::SaveGroup> together;
    // The group stays open over BuyItem and EndDraw, so the lid, the coins and the price change
    // inside one group; the reset below closes it.
    if (GameManager::Ins) together.emplace(*GameManager::Ins);
    if (!listItemDeco.empty()) listItemDeco[static_cast<size_t>(RouletteWinner(plan))]->BuyItem();
    EndDraw();
    together.reset();
}

void ListDeco::EndDraw() {
    if (GameManager* gm = GameManager::Ins) {
        // coinUpdate is the final balance, not an amount to subtract.
        gm->SetCoins(coinUpdate);
        if (raisedPrice_ > 0 && type == TypeRandomLid::numberFirstDeco)
            gm->SetNumberFirstDeco(raisedPrice_);
        else if (raisedPrice_ > 0)
            gm->SetNumberSecondsDeco(raisedPrice_);
        raisedPrice_ = 0;
    }
    if (AudioManager::Ins) AudioManager::Ins->OffSound();
    if (decoration) {
        decoration->isRolling = false;
        decoration->ChangeScroll();
        decoration->GetCoinTexts();
    }
    // Both calls need the finished state: the label reads the raised price, and the button hides
    // if the last locked lid was just won.
    GetCoinText();
    HideRandomIfComplete();
}
