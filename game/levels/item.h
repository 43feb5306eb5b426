#pragma once
#include <cstdint>
#include <vector>

/// Which maximum amount turns a slot's count into a percent.
enum class TypePlay : int32_t { Water = 0, Ice = 1, Rond = 2, Jelly = 3, Cheese = 4 };

/// The 13 measured slots in their fixed order. `id` is position + 1.
namespace ItemSlot {
constexpr int COUNT = 13;
constexpr int LIQUID_FIRST = 0;  // red, yellow, blue
constexpr int LIQUID_END = 3;
constexpr int SEED_FIRST = 3;  // white, black, pink, red pearl; brown, green jelly
constexpr int SEED_END = 9;
constexpr int JELLY_FIRST = 7;
constexpr int TOPPING_FIRST = 9;  // ice, cheese, caramel, pudding
constexpr int TOPPING_END = 13;
constexpr int ICE = 9;
}  // namespace ItemSlot

/// One measured slot: what the recipe asks for and what the scan found. Both sides live in one
/// record so the check screen can read them together.
struct Item {
    int32_t id = 0;
    /// Never assigned by the game; stays Water and travels with saved data.
    TypePlay type = TypePlay::Water;
    /// Liquid particles of the slot's colour, or pieces of its kind, found at the scan.
    int32_t currentCount = 0;
    /// 0 to 100, from currentCount.
    int32_t currentPercent = 0;
    /// Kept at 0; saved but never read.
    int32_t targetCount = 0;
    /// What the recipe asks for; 0 when the slot is not in the recipe.
    int32_t targetPercent = 0;
    bool isUsed = false;
    /// Tick or cross on the check screen.
    bool isAccepted = false;
    /// Seed or topping acceptance that counts towards passing.
    bool isSATAccept = false;

    /// Clears every amount and the used flag and sets both acceptance flags; keeps id and type.
    void Refresh();

    void SetId(int32_t v) { id = v; }
    int32_t GetId() const { return id; }
    void SetCurrentCount(int32_t v) { currentCount = v; }
    int32_t GetCurrentCount() const { return currentCount; }
    void SetCurrentPercent(int32_t v) { currentPercent = v; }
    int32_t GetCurrentPercent() const { return currentPercent; }
    void SetTargetCount(int32_t v) { targetCount = v; }
    int32_t GetTargetCount() const { return targetCount; }
    void SetTargetPercent(int32_t v) { targetPercent = v; }
    int32_t GetTargetPercent() const { return targetPercent; }
    void SetIsUsed(bool v) { isUsed = v; }
    bool GetIsUsed() const { return isUsed; }

    /// The part of the target the measurement earns: up to 20 points over still earns the full
    /// target; further over, the excess is taken off the target (never below 0).
    float GetPercent() const;
    /// Liquid: at least 10 percent present and within 20 points. Stored in isAccepted.
    bool CheckPercentWater();
    /// Seed or topping tick: at least 3 percent present and within 5 points. Stored in isAccepted.
    void CheckPercentSAT();
    /// Seed or topping pass: within 20 points and at least half the target. Stored in
    /// isSATAccept.
    bool CheckAcceptSAT();

    bool operator==(const Item&) const = default;
};

/// 13 fresh slots, each refreshed, with id 1 to 13 in position order.
std::vector<Item> NewItemList();
