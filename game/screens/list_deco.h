#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/types.h"
#include "engine/scene/component.h"
#include "game/screens/decoration_types.h"

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

class Decoration;
class ItemDeco;

/// One page of the decoration shop: nine lid cells (or the cups), and perhaps a random button
/// that runs a slowing roulette over the page's locked lids and gives the last one lit.
class ListDeco : public engine::Behaviour<ListDeco> {
public:
    /// The cells in display order.
    std::vector<ItemDeco*> list;
    /// Null on a page without a draw.
    engine::ui::Button* randomBtn = nullptr;
    /// Price label; null on a page without a coin price.
    engine::ui::Text* coinText = nullptr;
    TypeRandomLid type = TypeRandomLid::numberFirstDeco;
    /// Roulette steps: numberRandom − 1 highlights.
    int32_t numberRandom = 10;
    /// The coin balance saved when the draw ends.
    int32_t coinUpdate = 0;
    /// The draw's candidates: the cells whose lid is still locked.
    std::vector<ItemDeco*> listItemDeco;
    /// The shop the page belongs to.
    Decoration* decoration = nullptr;
    /// The random button's face, tinted `tooDear` while the coins do not reach the price.
    engine::ui::Image* randomImg = nullptr;
    engine::Color tooDear = engine::Color::White();
    /// Shown in the button's place once no lid is left to win; may be null.
    engine::Node* completeTxt = nullptr;

    ListDeco() = default;
    ListDeco(const ListDeco&) = default;
    void OnCloned(const engine::CloneMap& map) override;
    void LateUpdate() override;

    /// Cell a shows the lid at table position startAt + a. A complete page hides its button.
    void OnShowLids(int startAt);
    /// Cell a shows cup a.
    void OnShowCups();
    /// The random button: pays (coins or a video) and starts the draw; refused while a draw
    /// runs, with too few coins, or when no lid is left to win.
    void GetRandomLid();
    /// Writes the price of the page's type; nothing for Video pages.
    void GetCoinText();
    /// Rebuilds listItemDeco; true when it is empty.
    bool CheckListItemDeco();
    /// The saved price of the page's type; 0 for Video.
    int32_t Price() const;

private:
    // The price the page's type goes up to, saved with the draw's end: 0 for a video draw.
    int32_t raisedPrice_ = 0;
    /// Hides the random button (and shows completeTxt) when no lid is left to win.
    void HideRandomIfComplete();
    void StartDraw(int32_t coinsAfter);
    engine::Routine Draw();
    void EndDraw();
};
