#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "game/levels/item.h"
#include "game/levels/shared_item_list.h"

namespace engine {
class Node;
class Tintable;
}  // namespace engine

/// A preview cup: shows a target recipe as a liquid of the mixed target colour with as many
/// small pieces as the target percents ask for.
///
/// Child layout (read when created): child 1 is the pieces' container "Spawn", child 2 the
/// liquid picture.
class MiniGob : public engine::Behaviour<MiniGob> {
public:
    // Piece counts for 100 percent, mirroring the scoring maxima.
    /// Weight of the liquid colours in the mix.
    int32_t _maxWater = 75;
    int32_t _maxIce = 45;
    int32_t _maxRond = 120;
    int32_t _maxJelly = 85;
    /// Cheese, caramel or pudding.
    int32_t _maxCheese = 100;

    // Uniform local scales of the shown pieces.
    static constexpr float kPearlScale = 0.4f;
    static constexpr float kJellyScale = 0.2f;
    static constexpr float kIceScale = 0.3f;
    static constexpr float kToppingScale = 0.9f;
    static constexpr float kCompanionScale = 0.35f;
    /// Preview cup scale relative to the screen scale.
    static constexpr float kCupScale = 0.3f;

    /// Where toppings float, in the cup's local units: the liquid's top (y) and half the width
    /// they spread over. They sit in rows from there down, as they float in a drink; seeds
    /// drop to the bottom.
    float surfaceY = 0;
    float surfaceHalfWidth = 0.7f;
    /// Distance between two floating toppings, local units.
    float toppingPitch = 0.3f;

    /// This cup's own copy of the recipe it shows.
    SharedItemList listItem;

    /// Back to where it was created, at kCupScale times the screen scale.
    void ResetPos();
    /// New records with every field copied except `type`.
    static std::vector<Item> CloneList(const std::vector<Item>& list);
    /// Shows a copy of the saved recipe.
    void ChangeMiniWater();
    /// Shows `recipe` (what ChangeMiniWater does with the saved one).
    void Show(const std::vector<Item>& recipe);

    /// Pieces of one slot for a target percent: max × percent / 100 when that reaches 1, else 0.
    static int32_t PieceCount(int32_t max, int32_t targetPercent);

    engine::Node* SpawnNode() const { return Spawn; }
    engine::Tintable* MiniWaterPicture() const { return MiniWater; }
    engine::Vec3 StartPos() const { return startPos; }
    /// Pieces switched on under Spawn now.
    int ShownPieces() const;

    void Awake() override;

private:
    void ShowPieces(const std::vector<Item>& recipe);
    void TakeBackHidden();

    engine::Tintable* MiniWater = nullptr;
    engine::Node* Spawn = nullptr;
    engine::Vec3 startPos;
};
