/*
 * Runs a level from loading to its result. LoadLevel clears the simulation, picks the cup whose
 * item list is played and prewarms art; CheckResult scores that list, shows the rank stamp and
 * starts ResultRoutine, which loads the next star wave or opens a result screen. In star mode
 * `waveStar` counts down from 3 to 1. The background methods swap the play and result backgrounds
 * and remember the alphas they fade, so that the play art can be restored.
 */
#include "game/levels/game_controller.h"

#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/edge_collider.h"
#include "engine/scene/node.h"
#include "engine/scene/tintable.h"
#include "engine/tween/node_tweens.h"
#include "engine/tween/tweens.h"
#include "game/audio/audio_manager.h"
#include "game/levels/game_play.h"
#include "game/levels/mini_gob.h"
#include "game/levels/star_level.h"
#include "game/results/coins.h"
#include "game/results/level_clear.h"
#include "game/results/main_result.h"
#include "game/results/ui_check.h"
#include "game/screens/extension.h"
#include "game/screens/screen_point.h"
#include "game/screens/ui.h"
#include "game/screens/ui_game_play.h"
#include "game/screens/ui_main.h"
#include "game/simulation/bonus_item.h"
#include "game/simulation/gob_controller.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/poolers.h"
#include "game/simulation/seed.h"
#include "game/simulation/topping.h"
#include "game/state/game_manager.h"

GameController* GameController::Ins = nullptr;

namespace {
// Safe-area aspect the layout is made for (9:16).
constexpr float kReferenceAspect = 0.5625f;
// Pause on the rank stamp before the result, seconds: shorter for a failing "C".
constexpr float kResultPauseFail = 1.0f;
constexpr float kResultPause = 1.5f;
// The stamp leaves this long before a result screen comes, so it never shows over one.
constexpr float kStampLeaveSeconds = 0.2f;
// The result background fades in over the play one.
constexpr float kBgFadeSeconds = 0.3f;

// This and the next three helpers walk down from the UI singleton and give null at the first
// missing link, so callers need only one test.
UIGamePlay* Screens() {
    return UI::Ins ? UI::Ins->gamePlay : nullptr;
}
UIMain* Hud() {
    return Screens() ? Screens()->main : nullptr;
}
MainResult* Stamp() {
    return Hud() ? Hud()->mainResult : nullptr;
}
ScreenPoint* Anchors() {
    return UI::Ins ? UI::Ins->screenPoint : nullptr;
}

void PlaySound(SoundType type) {
    if (AudioManager::Ins) AudioManager::Ins->PlaySound(type);
}
}  // namespace

// Another controller may have taken `Ins` in its own Awake, so only the current holder clears it.
GameController::~GameController() {
    if (Ins == this) Ins = nullptr;
}

float GameController::ScreenRatio(int width, int height, engine::Insets safeArea) {
    const float w = static_cast<float>(width - safeArea.left - safeArea.right);
    const float h = static_cast<float>(height - safeArea.top - safeArea.bottom);
    // Insets that leave no area fall back to the reference scale.
    if (w <= 0 || h <= 0) return 1;
    // A 1080×1920 area gives 1; a taller 1080×2400 gives 0.45 / 0.5625 = 0.8.
    return (w / h) / kReferenceAspect;
}

void GameController::Awake() {
    Ins = this;
    const engine::Engine& e = engine();
    ratio = ScreenRatio(e.screenWidth(), e.screenHeight(), e.config().safeArea);
    SCALE_SIZE_SCREEN = {ratio, ratio, ratio};
    if (fluxel_Spawner) fluxel_Spawner->size = ratio;
}

// Moves the spawners to the pour point before loading, so the level begins with them in place.
// Without that anchor they stay where they are.
void GameController::Start() {
    if (ScreenPoint* points = Anchors(); points && points->spawnerWater) {
        const engine::Vec3 pour = points->spawnerWater->position();
        if (fluxel_Spawner) fluxel_Spawner->node().SetPosition(pour);
        if (seedSpawner) seedSpawner->node().SetPosition(pour);
        if (toppingSpawner) toppingSpawner->node().SetPosition(pour);
    }
    LoadLevel();
}

void GameController::Update() {
    if (engine().input().GetDebugKeyDown("P")) waveStar = 1;
    // A one-shot request: the flag drops before the refresh, so the layout is redone once.
    if (isSafeArea) {
        isSafeArea = false;
        if (GobGroup) GobGroup->Refresh();
    }
}

MiniGob* GameController::PreviewCup(int i) const {
    if (!gamePlay || i < 0 || i >= static_cast<int>(gamePlay->listMiniGob.size())) return nullptr;
    return gamePlay->listMiniGob[static_cast<size_t>(i)];
}

// Also runs between star waves, so it first clears what the previous wave left behind.
void GameController::LoadLevel() {
    Clear();
    Extension::Show(Hud());
    isChecking = false;
    if (GobGroup) {
        if (GobGroup->edge) GobGroup->edge->SetEnabled(false);
        GobGroup->Refresh();
    }
    if (coinsHolder) coinsHolder->OnShow();
    if (gamePlay) gamePlay->Bonus();

    SharedItemList working;
    if (isStar) {
        if (GobGroup) GobGroup->BeginStar();
        // Waves count down while cups count up: `waveStar` 3, 2, 1 picks cup 0, 1, 2.
        const int i = 3 - waveStar;
        MiniGob* active = PreviewCup(i);
        if (i >= 1) {
            // The cups already played wait where the active one waited.
            MiniGob* before = PreviewCup(i - 1);
            MiniGob* first = PreviewCup(0);
            MiniGob* second = PreviewCup(1);
            // These moves must come before the active cup goes to its play point, because they
            // read its waiting place. On the last wave cup 1 takes cup 2's place, then cup 0 takes
            // cup 1's new one, so both end up there.
            if (before && active) before->node().SetPosition(active->node().position());
            if (first && second) first->node().SetPosition(second->node().position());
        }
        ScreenPoint* points = Anchors();
        if (active && points && points->miniGobPoint)
            active->node().SetPosition(points->miniGobPoint->position());
        if (active) working = active->listItem;
        if (!active) engine().log().Error("star wave without preview cup " + std::to_string(i));
    } else {
        if (gamePlay) gamePlay->SpawnSingleLevel();
        if (MiniGob* first = PreviewCup(0)) working = first->listItem;
    }
    // The controller and `gamePlay` share one list. With no cup it is null, and CheckResult then
    // counts the level as failed.
    if (gamePlay) gamePlay->listItem = working;
    listItem = working;
    if (UIMain* hud = Hud()) hud->ShowButton();
    PrewarmPlay();
    PrewarmResults();
}

void GameController::PrewarmPlay() {
    // What first shows mid-pour (a bonus and the key it frees, a hint, a button) is made while
    // the level rests, so its first frame waits for none of it.
    engine::Engine& e = engine();
    if (UIMain* hud = Hud()) e.PrewarmArt(hud->node());
    if (!gamePlay) return;
    for (engine::Node* bonus : {gamePlay->coinBonus, gamePlay->keyBonus}) {
        if (!bonus) continue;
        e.PrewarmArt(*bonus);
        if (auto* item = bonus->GetComponent<BonusItem>(); item && item->key)
            e.PrewarmArt(*item->key);
    }
}

void GameController::PrewarmResults() {
    // Made while the level plays, so neither the closing sequence nor a result screen waits for
    // its art when it shows.
    engine::Engine& e = engine();
    if (GobGroup && GobGroup->Lid) e.PrewarmArt(*GobGroup->Lid);
    if (GobGroup && GobGroup->Scan) e.PrewarmArt(*GobGroup->Scan);
    // Warmed for a fade rather than as plain art, since ShowBgEnd brings it in by its alpha.
    if (bgSwitch[1]) e.PrewarmFade(*bgSwitch[1]);
    if (MainResult* stamp = Stamp()) e.PrewarmArt(stamp->node());
    if (UIGamePlay* screens = Screens()) {
        if (screens->check) e.PrewarmArt(screens->check->node());
        if (screens->levelClear) e.PrewarmArt(screens->levelClear->node());
        if (screens->starLevel) e.PrewarmArt(screens->starLevel->node());
    }
}

// Seeds and toppings are counted first, then the percentages, then the pass check. The stamp takes
// `rank` as it stands after scoring, and the outcome goes on to the routine, which acts on it once
// the stamp has gone.
void GameController::CheckResult() {
    if (seedSpawner) seedSpawner->GetNumSeed();
    if (toppingSpawner) toppingSpawner->GetNumberTopping();
    bool passed = false;
    if (gamePlay && gamePlay->listItem) {
        gamePlay->GetPercent();
        passed = gamePlay->CheckPoint();
    }
    if (passed) {
        PlaySound(SoundType::Win);
    } else {
        PlaySound(SoundType::Lose);
        if (GameManager::Ins && GameManager::Ins->IsVibration()) engine().input().Vibrate();
    }
    if (MainResult* stamp = Stamp()) stamp->OnShow(rank);
    StartRoutine(ResultRoutine(passed));
}

engine::Routine GameController::ResultRoutine(bool passed) {
    // A null rank takes the longer pause. The two waits add up to the pause: 1.3 + 0.2 s, or 0.8 +
    // 0.2 s for a "C".
    const float pause = rank && rank->type == "C" ? kResultPauseFail : kResultPause;
    co_await engine::WaitSeconds{pause - kStampLeaveSeconds};
    if (MainResult* stamp = Stamp()) stamp->OnHide();
    co_await engine::WaitSeconds{kStampLeaveSeconds};
    if (GobGroup) GobGroup->ChangeAlphaLid(1);
    UIGamePlay* screens = Screens();
    if (passed) {
        if (isStar && waveStar >= 2) {
            // Counts down before loading, since LoadLevel derives the cup from `waveStar`.
            --waveStar;
            LoadLevel();
        } else if (isStar && waveStar == 1) {
            doneStar = true;
            // Star mode ends with its last wave, so the next LoadLevel builds a single level
            // unless StartStar runs again.
            isStar = false;
            Clear();
            if (GobGroup) GobGroup->HideAll();
            if (screens && screens->starLevel) screens->starLevel->OnShow();
        } else {
            if (GobGroup) GobGroup->Win();
            if (screens && screens->levelClear) screens->levelClear->OnShow();
        }
    } else {
        // The cup in play: the current wave's in star mode, otherwise the first. The animation
        // gets null when there is none.
        MiniGob* wave = PreviewCup(isStar ? 3 - waveStar : 0);
        if (GobGroup) GobGroup->LoseAnim(wave ? &wave->node() : nullptr);
        if (screens && screens->check) screens->check->OnShow();
    }
}

// The current rank goes in along with the table and is replaced by the answer. Without a
// GameManager it keeps its value.
void GameController::GetRank(int32_t point, bool check) {
    if (!GameManager::Ins) return;
    rank = Scoring::GetRank(point, check, GameManager::Ins->rankData.rankDatas, rank);
}

void GameController::Clear() {
    if (Poolers::ins) Poolers::ins->ClearPools();
    if (fluxel_Spawner) fluxel_Spawner->Clear();
}

// Loads nothing itself; the next LoadLevel then starts with cup 3 - 3 = 0.
void GameController::StartStar() {
    isStar = true;
    waveStar = 3;
}

// Makes the current wave count as the last, so passing it in star mode ends the star level instead
// of loading another wave.
void GameController::PassStar() {
    waveStar = 1;
}

// Fades the tintable parts of everything below `play`, but not those on `play` itself, walking the
// tree with an explicit stack. Each alpha is recorded before its tween starts. RestorePlayArt must
// run first if an earlier fade is still recorded, or half-faded alphas would be saved as the
// originals.
void GameController::FadeOutPlayArt(engine::Node& play) {
    std::vector<engine::Node*> todo;
    for (int i = 0; i < play.childCount(); ++i) todo.push_back(play.GetChild(i));
    while (!todo.empty()) {
        engine::Node* n = todo.back();
        todo.pop_back();
        for (int i = 0; i < n->childCount(); ++i) todo.push_back(n->GetChild(i));
        for (auto& c : n->components())
            if (auto* tint = dynamic_cast<engine::Tintable*>(c.get())) {
                fadedArt_.push_back({n, tint, tint->tint().a});
                engine::tween::FadeTo(*tint, 0, kBgFadeSeconds).Play();
            }
    }
}

void GameController::RestorePlayArt() {
    // The exchange empties the record up front, so a second call changes nothing. The entries
    // point at live nodes, which must still exist here.
    for (const FadedArt& art : std::exchange(fadedArt_, {})) {
        // Killed before the alpha is written, or a running fade would pull it back towards zero.
        engine::tween::KillAll(*art.node);
        engine::Color c = art.tint->tint();
        c.a = art.alpha;
        art.tint->SetTint(c);
    }
}

// Undoes ShowBgEnd at any moment, even halfway through the cross-fade.
void GameController::ShowBgPlay() {
    engine().log().Info("bg play");
    RestorePlayArt();
    if (bgSwitch[1]) {
        // Left running, this fade would finish later and hide the play background again through
        // its callback.
        engine::tween::KillAll(*bgSwitch[1]);
        if (auto* tint = bgSwitch[1]->GetComponent<engine::Tintable>()) {
            engine::Color c = tint->tint();
            c.a = 1;
            tint->SetTint(c);
        }
    }
    Extension::Show(bgSwitch[0]);
    Extension::Hide(bgSwitch[1]);
}

void GameController::ShowBgEnd() {
    engine().log().Info("bg end");
    engine::Node* end = bgSwitch[1];
    engine::Node* play = bgSwitch[0];
    // With no result background, or one already up, there is nothing to fade in. A second call
    // during the cross-fade also lands here and cuts it short by hiding the play background at
    // once.
    if (!end || end->activeSelf()) {
        Extension::Hide(play);
        return;
    }
    Extension::Show(end);
    auto* tint = end->GetComponent<engine::Tintable>();
    // A cross-fade needs a tint to animate and a visible play background; otherwise the result one
    // simply appears.
    if (!tint || !play || !play->activeSelf()) {
        Extension::Hide(play);
        return;
    }
    // A cross-fade: the result background comes up over the play one, which then goes.
    engine::Color c = tint->tint();
    // Transparent before the tween begins, so the background doesn't flash at full strength.
    c.a = 0;
    tint->SetTint(c);
    // Brings back the true alphas of any earlier fade, so the next call records those.
    RestorePlayArt();
    FadeOutPlayArt(*play);
    // The play background stays active until this fade completes. Its art keeps an alpha of zero
    // after that, until RestorePlayArt runs.
    engine::tween::FadeTo(*tint, 1, kBgFadeSeconds)
        .OnComplete([play] { Extension::Hide(play); })
        .Play();
}

// Replaces only the controller's own pointer; `gamePlay` and the cup keep the list they had.
void GameController::Add() {
    listItem = std::make_shared<std::vector<Item>>(NewItemList());
}
