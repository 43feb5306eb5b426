#pragma once
#include <vector>

#include "game/screens/decoration_types.h"
#include "game/screens/i_popup.h"

namespace engine::clips {
class Animation;
}
namespace engine::ui {
class Button;
class ScrollView;
}  // namespace engine::ui

class ListDeco;

/// The decoration shop: a row of pages (six of lids, nine to a page, then the cups) in which
/// the player chooses the lid and cup in use and wins lids in a roulette.
class Decoration : public PopupBehaviour<Decoration> {
public:
    static constexpr int kLidLists = 6;
    static constexpr int kCupList = 6;
    static constexpr int kLidsPerList = 9;

    /// Pages 0 to 5 hold lids 9k to 9k + 8, page 6 the cups.
    std::vector<ListDeco*> listDecos;
    engine::ui::Button* close = nullptr;
    /// Plays "DecorationClose", whose "Close" event ends the closing.
    engine::clips::Animation* animation = nullptr;
    /// A draw (or the closing) is under way: no other draw starts and the shop stays open.
    bool isRolling = false;
    /// The horizontal row of pages.
    engine::ui::ScrollView* scroll = nullptr;
    /// Page arrows, for a mouse; null when the scene has none.
    engine::ui::Button* previousPage = nullptr;
    engine::ui::Button* nextPage = nullptr;

    Decoration() = default;
    Decoration(const Decoration&) = default;
    void OnCloned(const engine::CloneMap& map) override;

    void Start() override;
    void Update() override;
    void OnShow() override;

    /// Clears the marker of the cup or lid in use.
    void UnSelectItem(TypeItemDeco type);
    /// Clears the marker of lid `id`.
    void UnSelectItem(int id);
    /// The close button: plays the closing clip, unless a draw runs.
    void OnClose();
    /// The closing clip's end: resumes the paused move and closes through the popup layer.
    void Close();
    /// Flips horizontal scrolling (off while a draw runs).
    void ChangeScroll();
    /// Rewrites every page's price: pages of one type share their price.
    void GetCoinTexts();

private:
    void RefreshLists();
    void TurnPage(int by);
    ListDeco* List(int k) const;
};
