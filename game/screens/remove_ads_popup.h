#pragma once
#include "game/screens/i_popup.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

/// Asks once before ads go for good ("Remove ads?" with a confirm and a cancel), and then says
/// that it took effect, with one button to go on.
class RemoveAdsPopup : public PopupBehaviour<RemoveAdsPopup> {
public:
    engine::ui::Text* message = nullptr;
    engine::ui::Button* confirm = nullptr;
    engine::ui::Button* cancel = nullptr;
    /// Shown once the ads are gone; closes the popup.
    engine::ui::Button* done = nullptr;

    void Awake() override;
    void OnShow() override;

    void Confirm();
    void Close();
    /// The ads are gone and the popup says so.
    bool removed() const { return removed_; }

private:
    bool removed_ = false;
};
