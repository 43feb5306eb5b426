/*
 * Runs the settings popup: Awake copies the saved switches from GameManager and binds the buttons,
 * and each press flips one copy, passes it on and redraws both looks through CheckShow. Closing
 * takes two steps: PlayClose starts the clip, and the clip's Close event, or a failed start,
 * reaches Close, which hands over to UIPopup::OnHide. The managers are looked up through their Ins
 * pointers at each use, and a null one skips that step.
 */
#include "game/screens/setting.h"

#include "engine/clips/animation.h"
#include "engine/engine.h"
#include "engine/physics/world.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/ads/manager_ads.h"
#include "game/audio/audio_manager.h"
#include "game/levels/game_controller.h"
#include "game/results/coins.h"
#include "game/screens/effect_tween.h"
#include "game/screens/extension.h"
#include "game/screens/ui.h"
#include "game/screens/ui_popup.h"
#include "game/state/game_manager.h"

namespace {
void ShowSwitch(engine::ui::Button* on, engine::Node* off, bool value) {
    if (on) on->node().SetActive(value);
    if (off) off->SetActive(!value);
}

void Bind(engine::ui::Button* button, std::function<void()> action) {
    if (button) button->onClick.AddListener(std::move(action));
}

engine::ui::Button* ButtonOf(engine::Node* n) {
    return n ? n->GetComponent<engine::ui::Button>() : nullptr;
}
}  // namespace

void Setting::Awake() {
    if (const GameManager* gm = GameManager::Ins) {
        isTilt = gm->IsTilt();
        isSound = gm->IsOnSound();
        isVibra = gm->IsVibration();
    }
    awake_ = true;
    CheckShow();
    if (!animation) animation = node().GetComponent<engine::clips::Animation>();
    // The end of the closing clip reaches Close only through this handler; without it the popup
    // would stay open.
    if (animation) animation->SetEventHandler("Close", [this] { Close(); });
    Bind(closeBtn, [this] { PlayClose(); });
    Bind(isRateBtn, [this] { Rate(); });
    // Both looks of a switch press the same way; the look follows at once.
    for (engine::ui::Button* b : {tiltBtn, ButtonOf(tiltOff)})
        Bind(b, [this] {
            ChangeTilt();
            CheckShow();
        });
    for (engine::ui::Button* b : {soundBtn, ButtonOf(soundOff)})
        Bind(b, [this] {
            ChangeSound();
            CheckShow();
        });
    for (engine::ui::Button* b : {vibraBtn, ButtonOf(vibraOff)})
        Bind(b, [this] {
            ChangeVibrate();
            CheckShow();
        });
}

// The counter hidden here comes back in UIPopup::OnHide, so a close must pass through there.
void Setting::OnShow() {
    IPopup::OnShow();
    if (GameController::Ins && GameController::Ins->coinsHolder)
        GameController::Ins->coinsHolder->OnHide();
}

void Setting::CheckShow() {
    ShowSwitch(tiltBtn, tiltOff, isTilt);
    ShowSwitch(soundBtn, soundOff, isSound);
    ShowSwitch(vibraBtn, vibraOff, isVibra);
}

void Setting::ChangeTilt() {
    isTilt = !isTilt;
    if (GameManager::Ins) GameManager::Ins->SetIsTilt(isTilt);
    if (!isTilt) engine().physics().SetGravity({0, kGravityDown});
}

// With an AudioManager the change goes through it alone; the flag is written straight to
// GameManager only without one, so the choice is still passed on.
void Setting::ChangeSound() {
    const bool wasOn = isSound;
    isSound = !isSound;
    if (AudioManager* audio = AudioManager::Ins) {
        if (wasOn) {
            audio->TurnOffSound();
        } else {
            audio->TurnOnSound();
            // A star run keeps its own music: an ordinary track would end it for the run.
            if (GameController::Ins && GameController::Ins->isStar)
                audio->PlayMusic(MusicType::InStarLevel);
        }
    } else if (GameManager::Ins) {
        GameManager::Ins->SetIsOnSound(isSound);
    }
}

void Setting::ChangeVibrate() {
    isVibra = !isVibra;
    if (GameManager::Ins) GameManager::Ins->SetIsVibration(isVibra);
}

void Setting::Rate() {
    if (ManagerAds::Ins) ManagerAds::Ins->RateApp();
}

void Setting::PlayClose() {
    // Once the clip runs, a second press must not close twice.
    if (animation && animation->IsPlaying("SettingClose")) return;
    // No animation, or a clip that fails to start, would send no event, so Close is called
    // directly.
    if (!animation || !animation->Play("SettingClose")) Close();
}

// Ends the pause that UIMain::ShowSetting put on the move sequence, then lets the layer hide this
// popup.
void Setting::Close() {
    if (animation) animation->Stop();
    if (EffectTween::Ins) EffectTween::Ins->PlaySequence();
    if (UI::Ins && UI::Ins->popup) UI::Ins->popup->OnHide(this);
}

// A clone must point at its own buttons and nodes; a field left out here would go on naming those
// of its source.
void Setting::OnCloned(const engine::CloneMap& map) {
    for (auto** b : {&closeBtn, &tiltBtn, &soundBtn, &vibraBtn, &isRateBtn}) *b = map.Map(*b);
    for (auto** n : {&tiltOff, &vibraOff, &soundOff}) *n = map.Map(*n);
    animation = map.Map(animation);
}
