#pragma once
#include <string>
#include <vector>

#include "game/levels/item.h"

/// Why a saved recipe could not have come from a recipe draw, or empty when it could: 13 slots
/// in order, each target 0 to 100 and used exactly when it is not 0, one or two liquids, at
/// most two seeds and two toppings, and the targets summing as a draw makes them (liquids
/// alone 100; otherwise liquids 80 and the rest 20, split 10 and 10 when both kinds are there).
/// Measured amounts must be within their ranges too, since they travel with the recipe.
std::string RecipeProblem(const std::vector<Item>& recipe);
