#pragma once
#include "engine/scene/component.h"

namespace engine::ui {
class Text;
}

/// Counts a star level's drinks ("★ 1/3") on the level plate while the level number is hidden;
/// the label is shown only during a star level.
class StarWaveLabel : public engine::Behaviour<StarWaveLabel> {
public:
    engine::ui::Text* label = nullptr;

    void LateUpdate() override;
};
