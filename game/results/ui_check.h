#pragma once
#include <cstdint>

#include "engine/scene/component.h"

/// The check screen after a failed drink: compares every used slot with the target and offers a
/// retry or a skip (a star level: only going on).
class UICheck : public engine::Behaviour<UICheck> {
public:
    /// Set from a retry press until the next normal level set-up has used it.
    bool isRetry = false;
    /// Retry presses since the game started.
    int32_t numRetry = 0;

    void OnShow();
};
