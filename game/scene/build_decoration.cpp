// The decoration shop: a card over the dimmed play screen, its title ribbon and close button,
// a paged row of six lid pages (3 x 3 cells) and the cup page (4 x 3), each with its title and
// its random button or a hint, and the page dots with arrows under the row. Pages, prices and
// roulette steps come from assets/data/shop.json. Sizes are reference pixels (1080 wide, y up)
// inside the safe area.
#include <algorithm>
#include <string>

#include "engine/clips/animation.h"
#include "engine/engine.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/build.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/scene/decoration_screen.h"
#include "game/scene/game_scene.h"
#include "game/scene/screen_parts.h"
#include "game/scene/shop_lists.h"
#include "game/screens/decoration.h"
#include "game/screens/decoration_preview.h"
#include "game/screens/item_deco.h"
#include "game/screens/list_deco.h"
#include "game/screens/page_dots.h"
#include "game/state/content_loader.h"
#include "game/state/game_manager.h"

using engine::Color;
using engine::Node;
using engine::Vec2;
namespace ui = engine::ui;
namespace render = engine::render;
using screen_parts::Element;
using screen_parts::kBrown;
using screen_parts::Label;
using screen_parts::Picture;

namespace {

const Color kSoftBrown = Color::FromHex("#8A6A5E");
// A coin button whose price the coins do not reach: faded, still there to show the price.
const Color kTooDear{0.9f, 0.85f, 0.85f, 0.5f};

// --- The card, centred a little low so its ribbon clears the coin counter --------------------
const Vec2 kCard{1000, 1400};
constexpr float kCardDrop = 40;
constexpr float kPanelSlice = 48;
const Vec2 kRibbon{540, 135};
constexpr float kRibbonFont = 64;
const Vec2 kClose{120, 120};
const Vec2 kCloseAt{-62, -50};  // from the card's top-right corner, clear of the row of pages

// --- The row of pages ------------------------------------------------------------------------
constexpr float kRowTop = 110;  // from the card's top
const Vec2 kPage{920, 1130};
const Vec2 kTitle{860, 80};
constexpr float kTitleFont = 52;
constexpr float kGridTop = 100;  // from the page's top
constexpr float kGridGap = 24;
const Vec2 kLidCell{270, 270};
const Vec2 kCupCell{200, 270};
constexpr int kLidColumns = 3;
constexpr int kCupColumns = 4;
constexpr float kCellSlice = 48;
const Vec2 kLidPicture{236, 150};
const Vec2 kCupPicture{176, 246};
const Vec2 kLocked{150, 150};
const Vec2 kMark{76, 76};
const Vec2 kRandom{440, 140};
constexpr float kRandomBottom = 8;  // from the page's bottom
constexpr float kPriceFont = 58;
constexpr float kRandomIcon = 80;
constexpr float kHintFont = 40;

// --- Page dots and arrows under the row ------------------------------------------------------
constexpr float kDotsY = 1290;  // from the card's top
constexpr float kDot = 32;
constexpr float kDotGap = 18;
const Vec2 kArrow{110, 110};
constexpr float kArrowX = 380;  // from the card's centre

// --- The player's cup on the card's top-left corner --------------------------------------------
// Cup art is 400x560 and lid art 400x200; the lid's rim (20 above its bottom) sits 40 below the
// cup's top edge, so the pair is 700 art pixels high. It stands on a plate over the row of pages,
// so the page titles never slide under it.
constexpr float kPreviewScale = 0.2f;
constexpr Vec2 kPlateAt{100, -kRowTop + 2};  // bottom centre, from the card's top-left corner
constexpr Vec2 kPlate{124, 172};
constexpr float kPlateSlice = 36;
constexpr float kPreviewLift = 14;  // the cup's bottom over the plate's

constexpr float kCloseSeconds = 0.16f;
constexpr float kCloseScale = 0.85f;

// From the top centre of `parent`.
ui::RectDef TopCentre(Vec2 centre, Vec2 size) {
    return ui::RectDef::At({0.5f, 1}, {0.5f, 0.5f}, centre, size);
}

ui::Button* RoundButton(engine::Scene& s, Node* parent, const std::string& name,
                        const ui::RectDef& rect, const std::string& face, const std::string& icon,
                        float iconSize, const std::string& id) {
    Node& n = Element(s, name, parent, rect);
    n.AddComponent<ui::Image>(ui::ImageDef{.sprite = face, .preserveAspect = true});
    auto* button = n.AddComponent<ui::Button>(id);
    Picture(Element(s, "Icon", &n, ui::RectDef::At({0.5f, 0.5f}, {0, 2}, {iconSize, iconSize})),
            icon);
    return button;
}

ItemDeco* BuildCell(engine::Scene& s, Node& grid, int list, int k, Vec2 at, bool cup) {
    const Vec2 size = cup ? kCupCell : kLidCell;
    Node& n =
        Element(s, "Cell" + std::to_string(k), &grid, ui::RectDef::At({0, 1}, {0, 1}, at, size));
    auto* cell = n.AddComponent<ItemDeco>();
    cell->type = cup ? TypeItemDeco::cup : TypeItemDeco::lid;
    cell->bgUnUsed = "ui/deco_cell";
    cell->bgUsed = "ui/deco_cell_used";
    cell->bgImg = n.AddComponent<ui::Image>(ui::ImageDef{
        .sprite = cell->bgUnUsed, .border = {kCellSlice, kCellSlice, kCellSlice, kCellSlice}});
    cell->itemDecobtn = n.AddComponent<ui::Button>("decoration.list." + std::to_string(list) +
                                                   ".item." + std::to_string(k));
    // The cell's face is drawn 6..266 of its 280 art: pictures centre on the face.
    Node& content = Element(s, "Content", &n,
                            ui::RectDef::At({0.5f, 0.5f}, {0, 4}, cup ? kCupPicture : kLidPicture));
    cell->contentImg = Picture(content, cup ? "cups/cup_00" : "lids/lid_00");
    if (cup) Picture(Element(s, "Shine", &content, ui::RectDef::Stretch()), "cups/cup_shine");
    Node& locked = Element(s, "Locked", &n, ui::RectDef::At({0.5f, 0.5f}, {0, 4}, kLocked));
    Picture(locked, "ui/deco_locked");
    cell->hidenContent = &locked;
    Node& mark = Element(s, "Mark", &n, ui::RectDef::At({1, 1}, {1, 1}, {-8, -6}, kMark));
    Picture(mark, "ui/deco_mark");
    cell->selectImg = &mark;
    mark.SetActive(false);
    return cell;
}

// The random button: coin and price, or the play icon for a video.
void BuildRandomButton(engine::Scene& s, Node& page, ListDeco& list, int k) {
    Node& n = Element(s, "Random", &page,
                      ui::RectDef::At({0.5f, 0}, {0.5f, 0}, {0, kRandomBottom}, kRandom));
    list.randomImg = n.AddComponent<ui::Image>(
        ui::ImageDef{.sprite = "ui/button_primary",
                     .border = {kPanelSlice, kPanelSlice, kPanelSlice, kPanelSlice}});
    list.tooDear = kTooDear;
    list.randomBtn = n.AddComponent<ui::Button>("decoration.list." + std::to_string(k) + ".random");
    const bool video = list.type == TypeRandomLid::Video;
    // On the button's face (6..124 of its 140 art): the icon left of the label.
    Picture(Element(s, "Icon", &n,
                    ui::RectDef::At({0.5f, 0.5f}, {-110, 5}, {kRandomIcon, kRandomIcon})),
            video ? "ui/icon_play" : "bonus/coin");
    ui::Text* text =
        Label(s, "Price", &n, ui::RectDef::At({0.5f, 0.5f}, {0, 0.5f}, {-52, 5}, {240, 100}),
              ui::TextDef{.text = video ? "FREE" : "0",
                          .fontSize = kPriceFont,
                          .bold = true,
                          .hAlign = render::HAlign::Left,
                          .bestFit = true,
                          .minFontSize = 36});
    if (!video) list.coinText = text;
}

// `cells`: how many items the page shows (the last lid page holds only the rare lids).
ListDeco* BuildPage(engine::Scene& s, Node& row, int k, const ShopListDef& def, int cells) {
    Node& page = Element(s, "List" + std::to_string(k), &row,
                         ui::RectDef::At({0, 0.5f}, {0, 0.5f}, {k * kPage.x, 0}, kPage));
    auto* list = page.AddComponent<ListDeco>();
    list->type = def.type;
    list->numberRandom = def.numberRandom;

    Label(s, "Title", &page, TopCentre({0, -kTitle.y / 2}, kTitle),
          ui::TextDef{.text = def.title, .fontSize = kTitleFont, .bold = true, .color = kBrown});

    const bool cups = k == Decoration::kCupList;
    const int columns = cups ? kCupColumns : kLidColumns;
    const Vec2 cell = cups ? kCupCell : kLidCell;
    const float gridWidth = columns * cell.x + (columns - 1) * kGridGap;
    Node& grid = Element(s, "Grid", &page,
                         ui::RectDef::At({0.5f, 1}, {0.5f, 1}, {0, -kGridTop},
                                         {gridWidth, 3 * cell.y + 2 * kGridGap}));
    for (int a = 0; a < cells; ++a) {
        // A short last row is centred.
        const int inRow = std::min(columns, cells - a / columns * columns);
        const float indent = (columns - inRow) * (cell.x + kGridGap) / 2;
        const Vec2 at{indent + (a % columns) * (cell.x + kGridGap),
                      -(a / columns) * (cell.y + kGridGap)};
        list->list.push_back(BuildCell(s, grid, k, a, at, cups));
    }

    // In the button's place: the page's hint, or once the page is complete, a cheer.
    const std::string under = def.random ? "All won!" : def.hint;
    ui::Text* hint =
        Label(s, "Hint", &page,
              ui::RectDef::At({0.5f, 0}, {0.5f, 0}, {0, kRandomBottom}, {kPage.x - 40, kRandom.y}),
              ui::TextDef{.text = under,
                          .fontSize = kHintFont,
                          .color = kSoftBrown,
                          .bestFit = true,
                          .minFontSize = 30});
    if (def.random) {
        BuildRandomButton(s, page, *list, k);
        list->completeTxt = &hint->node();
        hint->node().SetActive(false);
    }
    return list;
}

void BuildPreview(engine::Scene& s, Node& card) {
    const float k = kPreviewScale;
    Node& plate =
        Element(s, "PreviewPlate", &card, ui::RectDef::At({0, 1}, {0.5f, 0}, kPlateAt, kPlate));
    plate.AddComponent<ui::Image>(
        ui::ImageDef{.sprite = "ui/deco_cell_used",
                     .border = {kPlateSlice, kPlateSlice, kPlateSlice, kPlateSlice},
                     .raycastTarget = false});
    Node& n = Element(s, "Preview", &plate,
                      ui::RectDef::At({0.5f, 0}, {0.5f, 0}, {0, kPreviewLift}, {400 * k, 700 * k}));
    auto* preview = n.AddComponent<DecorationPreview>();
    const ui::RectDef body = ui::RectDef::At({0.5f, 0}, {0.5f, 0}, {0, 0}, {400 * k, 560 * k});
    Picture(Element(s, "Back", &n, body), "cups/cup_back", false);
    preview->cup = Picture(Element(s, "Cup", &n, body), "cups/cup_00", false);
    Picture(Element(s, "Shine", &n, body), "cups/cup_shine", false);
    preview->lid = Picture(
        Element(s, "Lid", &n, ui::RectDef::At({0.5f, 1}, {0.5f, 1}, {0, 0}, {400 * k, 200 * k})),
        "lids/lid_00", false);
}

engine::clips::Clip CloseClip() {
    engine::clips::Clip close("DecorationClose");
    close.Scale().Key(0, 1).Key(kCloseSeconds, kCloseScale, engine::tween::Ease::InQuad);
    close.Event(kCloseSeconds, "Close");
    return close;
}

void BuildDots(engine::Scene& s, Node& card, Decoration& shop, int pages) {
    const float width = pages * kDot + (pages - 1) * kDotGap;
    Node& row = Element(s, "PageDots", &card, TopCentre({0, -kDotsY}, {width, kDot}));
    auto* dots = row.AddComponent<PageDots>();
    dots->scroll = shop.scroll;
    dots->off = "ui/page_dot";
    dots->on = "ui/page_dot_on";
    for (int k = 0; k < pages; ++k)
        dots->dots.push_back(Picture(
            Element(s, "Dot" + std::to_string(k), &row,
                    ui::RectDef::At({0, 0.5f}, {0, 0.5f}, {k * (kDot + kDotGap), 0}, {kDot, kDot})),
            dots->off));
    shop.previousPage =
        RoundButton(s, &card, "Previous", TopCentre({-kArrowX, -kDotsY}, kArrow),
                    "ui/button_round_white", "ui/icon_arrow_left", 56, "decoration.page.previous");
    shop.nextPage =
        RoundButton(s, &card, "Next", TopCentre({kArrowX, -kDotsY}, kArrow),
                    "ui/button_round_white", "ui/icon_arrow_right", 56, "decoration.page.next");
}

}  // namespace

Decoration* BuildDecoration(GameScene& scene, Node& popup) {
    engine::Scene& s = scene.engine.scene();
    const std::vector<ShopListDef> pages = LoadShopLists(GameContentDir());
    auto* shop = popup.AddComponent<Decoration>();
    shop->animation = popup.AddComponent<engine::clips::Animation>();
    shop->animation->AddClip(CloseClip());

    Node& card = Element(s, "Card", &popup, ui::RectDef::At({0.5f, 0.5f}, {0, -kCardDrop}, kCard));
    card.AddComponent<ui::Image>(
        ui::ImageDef{.sprite = "ui/panel",
                     .border = {kPanelSlice, kPanelSlice, kPanelSlice, kPanelSlice},
                     .raycastTarget = false});

    const float rowWidth = kPage.x * static_cast<float>(pages.size());
    Node& viewport = Element(s, "Viewport", &card, TopCentre({0, -kRowTop - kPage.y / 2}, kPage));
    // Clear but hit: a drag between the cells still turns the page.
    viewport.AddComponent<ui::Image>(ui::ImageDef{.color = Color::Clear()});
    Node& row = Element(s, "Pages", &viewport,
                        ui::RectDef{.anchorMin = {0, 0},
                                    .anchorMax = {0, 1},
                                    .pivot = {0, 0.5f},
                                    .anchoredPosition = {0, 0},
                                    .sizeDelta = {rowWidth, 0}});
    shop->scroll = viewport.AddComponent<ui::ScrollView>(row.GetComponent<ui::RectTransform>());
    shop->scroll->SetPaging(true);
    const GameManager* gm = scene.gameManager;
    const int lids = gm ? static_cast<int>(gm->lidData.lidDatas.size()) : ContentLimits::LID_COUNT;
    const int cups = gm ? static_cast<int>(gm->cupData.cupDatas.size()) : ContentLimits::MAX_CUPS;
    for (int k = 0; k < static_cast<int>(pages.size()); ++k) {
        const int first = k * Decoration::kLidsPerList;
        const int cells = k == Decoration::kCupList
                              ? std::min(cups, kCupColumns * 3)
                              : std::clamp(lids - first, 0, Decoration::kLidsPerList);
        shop->listDecos.push_back(BuildPage(s, row, k, pages[static_cast<size_t>(k)], cells));
    }

    BuildDots(s, card, *shop, static_cast<int>(pages.size()));
    BuildPreview(s, card);

    Node& ribbon = Element(s, "Ribbon", &card, TopCentre({0, 0}, kRibbon));
    Picture(ribbon, "ui/ribbon", false);
    Label(s, "Title", &ribbon, ui::RectDef::Stretch(60, 30, 60, 14),
          ui::TextDef{.text = "SHOP", .fontSize = kRibbonFont, .bold = true});
    shop->close =
        RoundButton(s, &card, "Close", ui::RectDef::At({1, 1}, {0.5f, 0.5f}, kCloseAt, kClose),
                    "ui/button_round_white", "ui/cross", 64, "decoration.close");
    return shop;
}
