#pragma once
#include "game/screens/i_popup.h"

namespace engine {
class Node;
namespace clips {
class Animation;
}
namespace ui {
class Button;
}
}  // namespace engine

/// The settings popup: tilt, sound and vibration switches, each saved the moment it is pressed,
/// a rate button and a close button. The coin counter hides while it is open.
///
/// Each switch is two objects, the on-button and the off-object (a button too, same id): the
/// one matching the setting shows. The "SettingClose" clip plays on close and calls `Close` at
/// its end.
class Setting : public PopupBehaviour<Setting> {
public:
    engine::ui::Button* closeBtn = nullptr;
    /// The switches as shown while on.
    engine::ui::Button* tiltBtn = nullptr;
    engine::ui::Button* soundBtn = nullptr;
    engine::ui::Button* vibraBtn = nullptr;
    engine::ui::Button* isRateBtn = nullptr;
    /// The switches as shown while off.
    engine::Node* tiltOff = nullptr;
    engine::Node* vibraOff = nullptr;
    engine::Node* soundOff = nullptr;
    /// Copies of the saved settings, taken at the first showing; only this popup changes them.
    bool isTilt = true;
    bool isSound = true;
    bool isVibra = true;
    /// Plays "SettingClose"; the popup's own node's when unset.
    engine::clips::Animation* animation = nullptr;

    /// Straight down, world units per second squared.
    static constexpr float kGravityDown = -9.81f;

    /// First showing: the copies, the switches' look, the buttons bound.
    void Awake() override;
    void OnShow() override;

    /// Each switch's on-button or off-object, as its copy says.
    void CheckShow();
    /// Tilting off also sets gravity straight down at once: the cup no longer steers it.
    void ChangeTilt();
    void ChangeSound();
    void ChangeVibrate();
    /// Opens the store page; the popup stays.
    void Rate();
    /// The close button: plays "SettingClose", or closes at once without the clip.
    void PlayClose();
    /// The end of the closing clip: the paused move sequence resumes and the popup closes.
    void Close();

    void OnCloned(const engine::CloneMap& map) override;

    /// The copies have been taken (the popup has been shown once).
    bool awake() const { return awake_; }

private:
    bool awake_ = false;
};
