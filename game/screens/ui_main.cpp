/*
 * Runs the level HUD. Start binds the buttons; ShowButton sets up the label and the pour row for
 * the current recipe, while SetupLineColor and HideAllLineColor share the flag
 * GameController::loseBefore to reveal the target liquids and hide them again. A press on check,
 * decoration, settings or remove-ads first passes Busy, then goes on to the cup or the popup
 * layer, with the move sequence paused before the shop or the settings open. Recipe slots 0 to 2
 * are liquids, 3 to 8 seeds and 9 to 12 toppings.
 */
#include "game/screens/ui_main.h"

#include <algorithm>
#include <cstdio>

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/manager_ads.h"
#include "game/levels/game_controller.h"
#include "game/results/main_result.h"
#include "game/screens/decoration.h"
#include "game/screens/effect_tween.h"
#include "game/screens/remove_ads_popup.h"
#include "game/screens/setting.h"
#include "game/screens/ui.h"
#include "game/screens/ui_popup.h"
#include "game/simulation/gob_controller.h"
#include "game/simulation/key_holder.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/state/game_manager.h"

namespace {
constexpr int kFirstSeedSlot = 3;
constexpr int kFirstToppingSlot = 9;
constexpr int kLastSlot = 12;

void SetShown(engine::ui::Button* button, bool on) {
    if (button) button->node().SetActive(on);
}

// Slot 5 is seedGroup[5 - 3 = 2], slot 10 is toppingGroup[10 - 9 = 1]. A slot below 3 wraps to a
// huge unsigned k and gives null, like one past the end.
engine::ui::Button* ButtonOfSlot(UIMain& main, int slot) {
    auto& group = slot < kFirstToppingSlot ? main.seedGroup : main.toppingGroup;
    const size_t k = slot - (slot < kFirstToppingSlot ? kFirstSeedSlot : kFirstToppingSlot);
    return k < group.size() ? group[k] : nullptr;
}

// True while the cup is being checked; pouring blocks too only when pumpingCounts is set. No
// controller means not busy.
bool Busy(bool pumpingCounts) {
    const GameController* gc = GameController::Ins;
    return gc && (gc->isChecking || (pumpingCounts && gc->isPumping));
}

void Bind(engine::ui::Button* button, std::function<void()> action) {
    if (button) button->onClick.AddListener(std::move(action));
}
}  // namespace

// At least two digits: level 5 gives "l 05", level 120 gives "l 120".
std::string UIMain::LevelLabel(int level) {
    char text[24];
    std::snprintf(text, sizeof text, "l %02d", level);
    return text;
}

std::string UIMain::TotalLidLabel(int lids) {
    char text[24];
    std::snprintf(text, sizeof text, "%02d/%d", lids, kTotalLids);
    return text;
}

void UIMain::Start() {
    Bind(check, [this] { Check(); });
    Bind(decoration, [this] { ShowDeCo(); });
    Bind(setting, [this] { ShowSetting(); });
    Bind(hiddenLevel, [] {
        if (GameManager* gm = GameManager::Ins) gm->SetLevel(gm->Level() + 3);
    });
    Bind(hiddenStarLevel, [] {
        if (GameManager* gm = GameManager::Ins) gm->SetNumberLevelStar(2);
    });
    Bind(hiddenPassStar, [] {
        if (GameController* gc = GameController::Ins) gc->PassStar();
    });
    if (!engine().config().debug) SwitchOffTesterButtons();
    // Ads already removed in an earlier run: nothing left to offer.
    if (ManagerAds::Ins && !ManagerAds::Ins->CanShowAds()) SetShown(noAds, false);
    GetTotalLid();
    HideAllLineColor();
}

void UIMain::SwitchOffTesterButtons() {
    // Out of a player's way: not hit, not listed, and taps go through to what lies below.
    for (engine::ui::Button* b : {hiddenLevel, hiddenStarLevel, hiddenPassStar}) {
        if (!b) continue;
        b->SetEnabled(false);
        // Disabling the button alone would leave its picture as a target that catches the taps.
        if (auto* hit = b->node().GetComponent<engine::ui::Image>()) hit->SetRaycastTarget(false);
    }
}

void UIMain::HideAllButton() {
    for (auto* b : seedGroup) SetShown(b, false);
    for (auto* b : toppingGroup) SetShown(b, false);
}

// Starts from an empty row, so buttons and decoys of the last level do not stay. In a star level
// the label is hidden, and StarWaveLabel shows its count instead. Without a recipe list the row
// stays empty.
void UIMain::ShowButton() {
    HideAllButton();
    const GameController* gc = GameController::Ins;
    if (levelTxt) {
        if (GameManager::Ins) levelTxt->SetText(LevelLabel(GameManager::Ins->Level()));
        levelTxt->node().SetActive(!(gc && gc->isStar));
    }
    if (!gc || !gc->listItem) return;
    const std::vector<Item>& items = *gc->listItem;
    // Slots shown so far, for telling repeats among the decoys. If the recipe needs no seed or
    // topping it stays empty, and no decoys are added.
    std::vector<int> offered;
    for (int slot = kFirstSeedSlot; slot <= kLastSlot && slot < static_cast<int>(items.size());
         ++slot) {
        if (items[slot].targetPercent == 0) continue;
        SetShown(ButtonOfSlot(*this, slot), true);
        offered.push_back(slot);
    }
    // Decoys: one or two kinds needed always come with others, so the row gives nothing away.
    while (!offered.empty() && offered.size() < 3) {
        // Range leaves out its upper end, hence + 1 to reach slot 12. Ten slots exist and at most
        // two are taken at this point, so a repeat is simply drawn again.
        const int slot = engine().random().Range(kFirstSeedSlot, kLastSlot + 1);
        if (std::find(offered.begin(), offered.end(), slot) != offered.end()) continue;
        offered.push_back(slot);
        SetShown(ButtonOfSlot(*this, slot), true);
    }
}

// loseBefore marks the lines as shown, so a second call changes nothing until HideAllLineColor
// clears it.
void UIMain::SetupLineColor() {
    GameController* gc = GameController::Ins;
    if (!gc || gc->loseBefore) return;
    gc->loseBefore = true;
    if (!GameManager::Ins) return;
    const std::vector<Item>& target = GameManager::Ins->ListItem();
    const Fluxel::Fluxel_Spawner* spawner = Fluxel::Fluxel_Spawner::instance;
    size_t j = 0;
    for (int i = 0; i < 3 && i < static_cast<int>(target.size()); ++i) {
        if (target[i].targetPercent == 0) continue;
        if (j >= lineColors.size()) break;
        engine::ui::Image* line = lineColors[j++];
        if (!line) continue;
        line->node().SetActive(true);
        line->SetFillAmount(target[i].targetPercent / 100.0f);
        if (spawner)
            line->SetColor(i == 0   ? spawner->redColor
                           : i == 1 ? spawner->yellowColor
                                    : spawner->blueColor);
    }
}

void UIMain::HideAllLineColor() {
    if (GameController::Ins) GameController::Ins->loseBefore = false;
    for (auto* line : lineColors)
        if (line) line->node().SetActive(false);
}

void UIMain::GetTotalLid() {
    if (totalLid && GameManager::Ins)
        totalLid->SetText(TotalLidLabel(GameManager::Ins->TotalLid()));
}

void UIMain::UpdateCoins() {
    if (coinText && GameManager::Ins) coinText->SetText(std::to_string(GameManager::Ins->Coins()));
}

void UIMain::Check() {
    if (Busy(true)) return;
    if (GameController::Ins && GameController::Ins->GobGroup)
        GameController::Ins->GobGroup->Check();
}

void UIMain::ShowDeCo() {
    if (Busy(false)) return;
    if (EffectTween::Ins) EffectTween::Ins->PauseSequence();
    if (UI::Ins && UI::Ins->popup) UI::Ins->popup->OnShow(UI::Ins->popup->decoration);
}

void UIMain::ShowSetting() {
    if (Busy(true)) return;
    // The sequence paused here is resumed by Setting::Close.
    if (EffectTween::Ins) EffectTween::Ins->PauseSequence();
    if (UI::Ins && UI::Ins->popup) UI::Ins->popup->OnShow(UI::Ins->popup->setting);
}

void UIMain::NoAds() {
    // Ads go for good: the popup asks first, then says it took effect.
    if (Busy(true)) return;
    if (UI::Ins && UI::Ins->popup && UI::Ins->popup->removeAds) {
        UI::Ins->popup->OnShow(UI::Ins->popup->removeAds);
        return;
    }
    // Reached only when there is no remove-ads popup to open: ads then go without a question.
    if (ManagerAds::Ins) ManagerAds::Ins->RemoveAds();
}

// Every pointer of the cloned HUD is moved to the clone's own objects; a new pointer field needs a
// line here, or it would keep naming the source's.
void UIMain::OnCloned(const engine::CloneMap& map) {
    for (auto* group : {&waterGroup, &seedGroup, &toppingGroup})
        for (auto*& b : *group) b = map.Map(b);
    for (auto** b :
         {&check, &decoration, &setting, &hiddenLevel, &hiddenStarLevel, &hiddenPassStar, &noAds})
        *b = map.Map(*b);
    mainResult = map.Map(mainResult);
    coinText = map.Map(coinText);
    totalLid = map.Map(totalLid);
    levelTxt = map.Map(levelTxt);
    keyHolder = map.Map(keyHolder);
    for (auto*& line : lineColors) line = map.Map(line);
}
