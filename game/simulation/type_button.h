#pragma once
#include <cstdint>

/// What a pour button pours, numbered like the measured slot it fills.
enum class TypeButton : int32_t {
    waterRed = 0,
    waterYellow = 1,
    waterBlue = 2,
    whiteRond = 3,
    blackRond = 4,
    pinkRond = 5,
    redRond = 6,
    brownJe = 7,
    greenJe = 8,
    ice = 9,
    cheese = 10,
    caramel = 11,
    pudding = 12,
};

inline constexpr int kTypeButtonCount = 13;

/// The spawner a pour kind belongs to; a release stops the whole group.
enum class PourGroup { Liquid, Seed, Topping };

constexpr PourGroup GroupOf(TypeButton type) {
    const int t = static_cast<int>(type);
    return t <= 2 ? PourGroup::Liquid : t <= 8 ? PourGroup::Seed : PourGroup::Topping;
}

/// Position of the kind inside its group: 0..2 liquids, 0..5 seeds, 0..3 toppings.
constexpr int IndexInGroup(TypeButton type) {
    const int t = static_cast<int>(type);
    return t <= 2 ? t : t <= 8 ? t - 3 : t - 9;
}
