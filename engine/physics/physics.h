#pragma once
// The physics room in one include.
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/edge_collider.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/world.h"
