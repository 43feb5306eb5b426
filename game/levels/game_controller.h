#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "game/levels/shared_item_list.h"
#include "game/state/content_tables.h"

class GamePlay;
class Seed;
class Topping;
class GobController;
class Coins;
class MiniGob;
namespace engine {
class Tintable;
struct Insets;
}  // namespace engine
namespace Fluxel {
class Fluxel_Spawner;
}

/// Runs the game one level at a time: sets a level up, holds the flags the pour buttons and the
/// cup consult, evaluates the drink when the scan reports back and hands over to a result.
class GameController : public engine::Behaviour<GameController> {
public:
    static GameController* Ins;

    GamePlay* gamePlay = nullptr;
    Fluxel::Fluxel_Spawner* fluxel_Spawner = nullptr;
    Seed* seedSpawner = nullptr;
    Topping* toppingSpawner = nullptr;
    /// The level's working slot list: the active preview cup's copy of the recipe.
    SharedItemList listItem;
    float _percentWater = 80;
    float _percentSeed = 20;
    /// Rank of the last scoring (a row of the rank table), null before the first.
    const RankDataItem* rank = nullptr;
    GobController* GobGroup = nullptr;
    /// 0: the play background, 1: the result background.
    std::array<engine::Node*, 2> bgSwitch{nullptr, nullptr};
    bool isStar = false;
    /// A pour button is held.
    bool isPumping = false;
    Coins* coinsHolder = nullptr;
    /// The closing sequence has begun; cleared by the next LoadLevel.
    bool isChecking = false;
    /// The HUD has revealed the target lines after a failure.
    bool loseBefore = false;
    /// The screen ratio on all three axes.
    engine::Vec3 SCALE_SIZE_SCREEN{1, 1, 1};
    /// Request to refresh the cup once.
    bool isSafeArea = false;
    /// A star level has just been completed.
    bool doneStar = false;

    GameController() = default;
    GameController(const GameController&) = default;
    ~GameController() override;

    void Awake() override;
    void Start() override;
    void Update() override;

    void LoadLevel();
    /// Starts making the art that first shows while the level plays.
    void PrewarmPlay();
    /// Starts making the art of the closing sequence and the screens that follow a level.
    void PrewarmResults();
    void CheckResult();
    void GetRank(int32_t point, bool check);
    void Clear();
    void StartStar();
    void PassStar();
    void ShowBgPlay();
    void ShowBgEnd();
    void Add();

    /// Star waves still to play (3, 2, 1).
    int32_t WaveStar() const { return waveStar; }
    float Ratio() const { return ratio; }
    /// Safe-area aspect relative to 9:16: (safe width / safe height) / 0.5625.
    static float ScreenRatio(int width, int height, engine::Insets safeArea);
    /// Preview cup `i` of the level data, or null.
    MiniGob* PreviewCup(int i) const;

private:
    engine::Routine ResultRoutine(bool passed);

    /// The play background's children fade out with it (the machine must not stand on the
    /// result background); each one's own alpha, to give back.
    struct FadedArt {
        engine::Node* node;
        engine::Tintable* tint;
        float alpha;
    };
    void FadeOutPlayArt(engine::Node& play);
    void RestorePlayArt();

    int32_t waveStar = 0;
    float ratio = 1;
    std::vector<FadedArt> fadedArt_;
};
