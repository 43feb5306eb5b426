#include "game/screens/chest_item.h"

#include <algorithm>
#include <string>

#include "engine/clips/animation.h"
#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/audio/audio_manager.h"
#include "game/levels/game_controller.h"
#include "game/results/coins.h"
#include "game/screens/chest.h"
#include "game/screens/extension.h"
#include "game/screens/ui.h"
#include "game/screens/ui_popup.h"
#include "game/screens/unclock_lid.h"
#include "game/simulation/gob_controller.h"
#include "game/state/game_manager.h"

namespace {
// A draw of 97 to 99 stands for a lid; with none to give it pays more than any other draw, and
// still less than the cheapest lid in the shop.
constexpr int32_t kLidlessJackpot = 250;

int32_t CoinsForDraw(int32_t r) {
    if (r <= 59) return 25;
    if (r <= 86) return 50;
    if (r <= 92) return 100;
    if (r <= 96) return 150;
    return kLidlessJackpot;
}
constexpr int32_t kFirstLidDraw = 97;
}  // namespace

void ChestItem::Add() {
    button = node().GetComponent<engine::ui::Button>();
    animation = node().GetComponent<engine::clips::Animation>();
    if (engine::Node* picture = node().GetChild(2))
        rewardImage = picture->GetComponent<engine::ui::Image>();
    if (engine::Node* text = node().GetChild(4))
        coinRewardTxt = text->GetComponent<engine::ui::Text>();
}

void ChestItem::Awake() {
    if (button) button->onClick.AddListener([this] { Check(); });
    if (animation)
        animation->SetEventHandler("Idle", [this] {
            if (!isPressed) animation->Play("ChestIdle");
        });
}

void ChestItem::OnStart() {
    isPressed = false;
    _value = 0;
    lid_ = -1;
    if (coinRewardTxt) Extension::Hide(coinRewardTxt);
    if (animation) animation->Play("ChestIdle");
}

void ChestItem::Check() {
    if (isPressed) return;
    GameManager* gm = GameManager::Ins;
    const int32_t n = gm ? gm->NumberKey() : 0;
    if (n <= 0) {
        if (animation) animation->Play("ChestNoKey");
        return;
    }
    isPressed = true;
    if (n == 1 && chest) chest->ChangeState(false);
    // The first of three keys plays OpenChest1, the third OpenChest3.
    const int32_t keyNumber = std::clamp(4 - n, 1, 3);
    if (AudioManager::Ins)
        AudioManager::Ins->PlaySound(
            static_cast<SoundType>(static_cast<int32_t>(SoundType::OpenChest1) + keyNumber - 1));
    {
        // The reward and the key it took land together: a run ended between them would pay
        // this chest again from the same key.
        GameManager::SaveGroup together(*gm);
        GetRandomPercent();
        gm->SetNumberKey(n - 1);
    }
    if (animation) animation->Play("ChestOpen");
    if (chest) chest->RefreshKeys();
}

void ChestItem::GetRandomPercent() {
    PayReward(engine().random().Range(0, 100));
}

void ChestItem::PayReward(int32_t r) {
    if (r >= kFirstLidDraw && chest && chest->idReward != -1 && !chest->isRewarded) {
        PayLid(chest->idReward);
        return;
    }
    PayCoins(CoinsForDraw(r));
}

void ChestItem::PayCoins(int32_t amount) {
    _value = amount;
    if (coinRewardTxt) {
        coinRewardTxt->SetText("+ " + std::to_string(amount));
        Extension::Show(coinRewardTxt);
    }
    // The count-up starts from the total the counter noted last; note the one before this chest,
    // or every chest would count up again from the total before the level's reward.
    Coins* counter = GameController::Ins ? GameController::Ins->coinsHolder : nullptr;
    if (counter) counter->OnShow();
    // Saved before the flight: leaving now keeps the coins.
    if (GameManager::Ins) GameManager::Ins->SetCoins(GameManager::Ins->Coins() + amount);
    StartRoutine(SpawnCoin());
    if (rewardImage) {
        rewardImage->SetSprite(coinReward);
        rewardImage->SetNativeSize();
    }
}

void ChestItem::PayLid(int32_t id) {
    if (chest) chest->isRewarded = true;
    lid_ = id;
    GameManager* gm = GameManager::Ins;
    if (!gm) return;
    const auto& lids = gm->ListLid();
    if (rewardImage && id >= 0 && id < static_cast<int32_t>(lids.size())) {
        rewardImage->SetSprite(lids[static_cast<size_t>(id)].lidSr);
        rewardImage->SetNativeSize();
    }
    gm->ChangeLid(id);
    if (GameController::Ins && GameController::Ins->GobGroup)
        GameController::Ins->GobGroup->GetSprite();
    StartRoutine(ShowLid());
}

engine::Routine ChestItem::SpawnCoin() {
    co_await engine::WaitSeconds{coinDelay};
    if (GameController::Ins && GameController::Ins->coinsHolder)
        GameController::Ins->coinsHolder->InsCoin(Extension::WorldPoint(node()), false);
}

engine::Routine ChestItem::ShowLid() {
    co_await engine::WaitSeconds{lidDelay};
    if (UI::Ins && UI::Ins->popup) UI::Ins->popup->OnShow(UI::Ins->popup->unclockLid);
}
