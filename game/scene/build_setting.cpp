// The settings popup: a card with three switch rows (tilt, sound, vibration), the rate button
// and the close button. Reference pixels, centred in the safe area.
#include "engine/clips/animation.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/build.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/scene/game_scene.h"
#include "game/scene/popup_builders.h"
#include "game/scene/popup_parts.h"
#include "game/scene/screen_parts.h"
#include "game/screens/setting.h"

using engine::Node;
using engine::Vec2;
namespace ui = engine::ui;
namespace render = engine::render;
using namespace popup_parts;
using namespace screen_parts;

namespace {

const Vec2 kCard{860, 1060};
// Rows from the card's centre, y up.
constexpr float kFirstRowY = 290;
// Rows are 160 tall, so this pitch leaves a gap of 30. The three centres fall at 290, 100 and -90,
// and the last row ends at -170, clear of the rate button's top edge at -270.
constexpr float kRowPitch = 190;
constexpr float kIconX = -290;
constexpr float kIconDisc = 130;
constexpr float kIconArt = 72;
// The label's left edge, not its centre: it starts 20 past the icon disc, which ends at -290 + 65
// = -225.
constexpr float kLabelX = -205;
const Vec2 kLabel{380, 100};
constexpr float kSwitchX = 250;
const Vec2 kSwitch{220, 110};
constexpr float kSwitchFont = 38;
// The knob covers one end of the pill; the word sits on the other (art x 6..214).
constexpr float kWordInset = 100;
const Vec2 kRate{500, 140};
constexpr float kRateY = -340;

// The two looks of one switch. The on side is kept as a button, the off side as a node that can be
// shown or hidden.
struct Switch {
    ui::Button* on;
    Node* off;
};

// Builds one look of a switch, picture, button and word together. Both looks use the same position
// and size, so changing between them does not shift the switch.
Node& SwitchLook(engine::Scene& s, Node& row, const std::string& name, bool on,
                 const std::string& id) {
    Node& n =
        ui::CreateElement(s, name, &row, ui::RectDef::At({0.5f, 0.5f}, {kSwitchX, 0}, kSwitch));
    n.AddComponent<ui::Image>(
        ui::ImageDef{.sprite = on ? "ui/switch_on" : "ui/switch_off", .preserveAspect = true});
    // Both looks of a row are given the same id, so the switch goes by one name in either state.
    n.AddComponent<ui::Button>(id);
    // "ON" on the left of a right knob, "OFF" on the right of a left knob.
    const ui::RectDef word = on ? ui::RectDef::Stretch(14, 8, kWordInset, 4)
                                : ui::RectDef::Stretch(kWordInset, 8, 14, 4);
    // The insets leave the word 220 - 14 - 100 = 106 of the pill's width, on the side away from
    // the knob. A longer word has to fit there at size 28 or more.
    Label(s, "Word", &n, word,
          ui::TextDef{.text = on ? "ON" : "OFF",
                      .fontSize = kSwitchFont,
                      .bold = true,
                      .color = on ? engine::Color::White() : kBrown,
                      .bestFit = true,
                      .minFontSize = 28});
    return n;
}

// Lays out icon, label and switch around the row's centre, so y alone places the whole row on the
// card.
Switch SwitchRow(engine::Scene& s, Node& card, const std::string& name, float y,
                 const std::string& icon, const std::string& text, const std::string& id) {
    Node& row = ui::CreateElement(s, name, &card,
                                  ui::RectDef::At({0.5f, 0.5f}, {0, y}, {kCard.x - 80, 160}));
    Node& disc = ui::CreateElement(
        s, "Icon", &row, ui::RectDef::At({0.5f, 0.5f}, {kIconX, 0}, {kIconDisc, kIconDisc}));
    Picture(disc, "ui/button_round_white");
    Node& art = ui::CreateElement(s, "Art", &disc,
                                  ui::RectDef::At({0.5f, 0.5f}, {0, 3}, {kIconArt, kIconArt}));
    Picture(art, icon);
    Label(s, "Label", &row, ui::RectDef::At({0.5f, 0.5f}, {0, 0.5f}, {kLabelX, 0}, kLabel),
          ui::TextDef{.text = text,
                      .fontSize = 54,
                      .bold = true,
                      .color = kBrown,
                      .hAlign = render::HAlign::Left,
                      .bestFit = true,
                      .minFontSize = 36});
    Node& on = SwitchLook(s, row, "On", true, id);
    // Created after the on look and in the same place, so it covers that look when active. It
    // starts hidden, which makes a new row read as on until Setting's state is applied.
    Node& off = SwitchLook(s, row, "Off", false, id);
    off.SetActive(false);
    // SwitchLook has just added the button, so the lookup finds it.
    return {on.GetComponent<ui::Button>(), &off};
}

}  // namespace

// Assembles the popup under the given panel and hands Setting the parts it works with. The rows
// are built with fixed starting looks; no saved setting is read here.
Setting* BuildSettingPopup(engine::Scene& s, Node& panel) {
    Node& root = PopupRoot(s, "Setting", panel);
    auto* setting = root.AddComponent<Setting>();
    auto* clips = root.AddComponent<engine::clips::Animation>();
    clips->AddClip(ScaleOutClip("SettingClose", "Close"));
    setting->animation = clips;

    Node& card = Card(s, root, {0, 0}, kCard);
    Ribbon(s, card, "SETTINGS");
    setting->closeBtn = CloseButton(s, card, "setting.close");

    const Switch tilt =
        SwitchRow(s, card, "Tilt", kFirstRowY, "ui/icon_tilt", "Tilt", "setting.tilt");
    const Switch sound = SwitchRow(s, card, "Sound", kFirstRowY - kRowPitch, "ui/icon_sound",
                                   "Sound", "setting.sound");
    const Switch vibra = SwitchRow(s, card, "Vibration", kFirstRowY - 2 * kRowPitch,
                                   "ui/icon_vibration", "Vibration", "setting.vibration");
    // Each row fills a pair of fields, and the pairs must stay matched: a button from one row with
    // the off look of another would show the wrong switch changing.
    setting->tiltBtn = tilt.on;
    setting->tiltOff = tilt.off;
    setting->soundBtn = sound.on;
    setting->soundOff = sound.off;
    setting->vibraBtn = vibra.on;
    setting->vibraOff = vibra.off;

    setting->isRateBtn =
        IconButton(s, card, "Rate", ui::RectDef::At({0.5f, 0.5f}, {0, kRateY}, kRate), "RATE US",
                   "ui/icon_star", "setting.rate");
    return setting;
}
