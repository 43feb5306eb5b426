#pragma once
#include <cstdint>
#include <string>

#include "engine/scene/component.h"
#include "game/screens/decoration_types.h"
#include "game/state/content_tables.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

class Decoration;

/// One cell of the decoration shop: a lid or a cup, its picture or the locked placeholder, and
/// the marker of the item in use. The unlock and use flags are read from the content tables
/// when the cell is tapped; the picture changes only when the cell is shown again.
class ItemDeco : public engine::Behaviour<ItemDeco> {
public:
    /// The lid as last shown (lid cells).
    LidDataItem lidItemDeco;
    /// The cup as last shown (cup cells).
    CupDataItem cupItemDeco;
    TypeItemDeco type = TypeItemDeco::lid;
    engine::ui::Image* bgImg = nullptr;
    engine::ui::Image* contentImg = nullptr;
    /// Shown while the item is locked.
    engine::Node* hidenContent = nullptr;
    /// Shown on the item in use.
    engine::Node* selectImg = nullptr;
    /// Backgrounds in use and not in use (art names).
    std::string bgUsed, bgUnUsed;
    /// The cell's own button, taken from the cell on Awake when not handed in.
    engine::ui::Button* itemDecobtn = nullptr;
    /// The shop that clears the cell in use before another takes its place.
    Decoration* decoration = nullptr;

    ItemDeco() = default;
    ItemDeco(const ItemDeco&) = default;

    void Awake() override;
    void OnCloned(const engine::CloneMap& map) override;

    /// The cell shows the item in use: marker and bgUsed.
    bool Active() const { return active_; }
    void SetActive(bool on);

    void OnShowLids(const LidDataItem& lid);
    void OnShowCups(const CupDataItem& cup);
    /// A tap: puts an unlocked item that is not in use on the cup.
    void SelectItem();
    /// Unlocks the lid, puts it in use and shows it (lid cells; cup cells do nothing).
    void BuyItem();
    void UnSelectItem() { SetActive(false); }
    /// The item is owned now (read from the table, not from the cell).
    bool GetIsUnclock() const;
    /// The lid's or cup's id.
    int32_t GetId() const;
    /// The picture is shown rather than the placeholder.
    bool ShowsUnlocked() const;

private:
    void ShowPicture(const std::string& art, bool unlocked);
    bool active_ = false;
};
