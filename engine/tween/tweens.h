#pragma once
// Everything game code needs for tweens.
#include "engine/tween/ease.h"
#include "engine/tween/node_tweens.h"
#include "engine/tween/runner.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
