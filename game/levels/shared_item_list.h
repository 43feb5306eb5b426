#pragma once
#include <memory>
#include <vector>

#include "game/levels/item.h"

/// A slot list that several owners refer to at once: the active preview cup's copy is also the
/// level controller's and the level data's working list, so a write through one is seen by all.
using SharedItemList = std::shared_ptr<std::vector<Item>>;
