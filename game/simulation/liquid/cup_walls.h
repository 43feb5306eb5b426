#pragma once
#include "engine/core/math.h"
#include "game/simulation/liquid/liquid_surface.h"

/// How far a point inside the cup is from its glass along a line through it, in world units:
/// the nearer of the two ways along `worldDirection` (a unit vector) to a side wall or the
/// floor. The open rim is no wall. Infinity for a point outside the glass or above the rim,
/// and for a cup without a node.
float CupWallDistance(const CupInside& inside, engine::Vec2 worldPoint,
                      engine::Vec2 worldDirection);

/// Whether a point in the cup node's own units lies inside its glass (below the rim).
bool InsideGlass(const CupInside& inside, engine::Vec2 cupPoint);
