/*
 * Guides a new player through the first level with two pulsing hints, one for pouring and one for
 * checking. Update moves `stage_` forward from Waiting through Pour and Check to Done by watching
 * GameController's flags, and it never goes back. ShowOnly then applies the choice, so at most one
 * hint is on.
 */
#include "game/screens/first_play_hint.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "game/levels/game_controller.h"
#include "game/screens/ui.h"
#include "game/screens/ui_popup.h"
#include "game/state/game_manager.h"

void FirstPlayHint::ShowOnly(engine::Node* hint) {
    // The flag is written only where it differs, so calling this every frame is cheap; null turns
    // both hints off.
    for (engine::Node* n : {pourHint, checkHint})
        if (n && n->activeSelf() != (n == hint)) n->SetActive(n == hint);
}

engine::ui::Button* FirstPlayHint::PourButton() const {
    const GameController* gc = GameController::Ins;
    if (!gc || !gc->listItem) return nullptr;
    // Takes the first button whose item has a target above 0; button i belongs to item i. If none
    // fits, the last button is used, which may itself be null.
    for (size_t i = 0; i < waterGroup.size() && i < gc->listItem->size(); ++i)
        if ((*gc->listItem)[i].targetPercent > 0 && waterGroup[i]) return waterGroup[i];
    return waterGroup.empty() ? nullptr : waterGroup.back();
}

void FirstPlayHint::Update() {
    const GameManager* gm = GameManager::Ins;
    const GameController* gc = GameController::Ins;
    if (stage_ == Stage::Waiting) {
        // Only the run that wrote the first-play marker, and only on its first level.
        if (!gm || !gc || !gm->isFirstLaunch || gm->Level() != 1 || gc->isStar) {
            // Final: if either manager is absent at the first Update, the hints stay off for good,
            // so both must be set up earlier.
            stage_ = Stage::Done;
        } else if (gc->listItem) {
            stage_ = Stage::Pour;
            if (engine::ui::Button* b = PourButton(); b && pourHint)
                pourHint->SetParent(&b->node(), false);
        }
    }
    if (stage_ == Stage::Done || !gc) {
        ShowOnly(nullptr);
        return;
    }
    // Starting a check ends the hints from any stage, even if the player skipped the pour.
    if (gc->isChecking) stage_ = Stage::Done;
    if (stage_ == Stage::Pour && gc->isPumping) poured_ = true;
    // A pour counts once pumping has been seen and has stopped again; `poured_` remembers the
    // first half between frames.
    if (stage_ == Stage::Pour && poured_ && !gc->isPumping) stage_ = Stage::Check;

    const bool popupOpen = UI::Ins && UI::Ins->popup && UI::Ins->popup->OpenPopupName();
    // An open popup or a running pour only hides the hint. The stage is kept, so the hint returns
    // afterwards.
    engine::Node* shown = stage_ == Stage::Done || popupOpen || gc->isPumping ? nullptr
                          : stage_ == Stage::Pour                             ? pourHint
                                                                              : checkHint;
    ShowOnly(shown);
    if (!shown) return;
    // The phase is taken in double and wrapped before it narrows, so the pulse stays smooth
    // hours into a session.
    const double cycles = std::fmod(engine().time().time * pulseRate, 1.0);
    // A quarter of the way through a cycle the sine is 1 and the scale peaks at 1 + pulseScale; at
    // three quarters it is 1 - pulseScale.
    const float k = 1 + pulseScale * static_cast<float>(std::sin(cycles * 6.283185307179586));
    shown->SetLocalScale({k, k, 1});
}
