#pragma once
#include "engine/scene/component.h"

/// The reward screen after the third drink of a star level.
class StarLevel : public engine::Behaviour<StarLevel> {
public:
    void OnShow();
};
