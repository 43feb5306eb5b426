/*
 * Makes the HUD's round buttons. Both kinds go through RoundButton, which lays down the face, the
 * Button and an icon child, and then get the component that sets them apart: HandleButton with its
 * type, or CancelButton. The overloads without a rect only supply a centred one. Picture and id
 * are looked up from the type by separate functions and passed in by the caller, so nothing here
 * checks that they match the type.
 */
#include "game/scene/pour_buttons.h"

#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/build.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/simulation/cancel_button.h"
#include "game/simulation/handle_button.h"

namespace ui = engine::ui;

namespace {
// The disc of the round art is r78 at (90,86) in its 180 frame: icons sit on that centre.
constexpr engine::Vec2 kDiscOffset{0, 4};
// The square's diagonal is about 147, so even its corners stay within the disc's diameter of 156.
constexpr float kIconSize = 104;

ui::RectDef Centred() {
    return ui::RectDef::At({0.5f, 0.5f}, {0, 0}, {kPourButtonSize, kPourButtonSize});
}

engine::Node& RoundButton(engine::Scene& scene, engine::Node* parent, const std::string& name,
                          const std::string& face, const std::string& icon, const std::string& id,
                          const ui::RectDef& rect) {
    engine::Node& n = ui::CreateElement(scene, name, parent, rect);
    n.AddComponent<ui::Image>(ui::ImageDef{.sprite = face, .preserveAspect = true});
    n.AddComponent<ui::Button>(id);
    // Art rows count down and the interface counts up, so a disc centre at row 86 of 180 lies 90 -
    // 86 = 4 above the button's middle.
    engine::Node& art = ui::CreateElement(
        scene, "Icon", &n, ui::RectDef::At({0.5f, 0.5f}, kDiscOffset, {kIconSize, kIconSize}));
    // The icon lets presses through to the button's face.
    art.AddComponent<ui::Image>(
        ui::ImageDef{.sprite = icon, .preserveAspect = true, .raycastTarget = false});
    return n;
}
}  // namespace

engine::Node& CreatePourButton(engine::Scene& scene, engine::Node* parent, TypeButton type,
                               const std::string& icon, const std::string& id) {
    return CreatePourButton(scene, parent, type, icon, id, Centred());
}

engine::Node& CreatePourButton(engine::Scene& scene, engine::Node* parent, TypeButton type,
                               const std::string& icon, const std::string& id,
                               const ui::RectDef& rect) {
    // The id is part of the node's name, so pour buttons with different ids can be told apart in
    // the scene.
    engine::Node& n =
        RoundButton(scene, parent, "Pour_" + id, "ui/button_round_white", icon, id, rect);
    n.AddComponent<HandleButton>(type);
    return n;
}

engine::Node& CreateCancelButton(engine::Scene& scene, engine::Node* parent,
                                 const std::string& id) {
    return CreateCancelButton(scene, parent, Centred(), id);
}

// The rect comes before the id, unlike in CreatePourButton, because the id is the argument with a
// default.
engine::Node& CreateCancelButton(engine::Scene& scene, engine::Node* parent,
                                 const ui::RectDef& rect, const std::string& id) {
    engine::Node& n =
        RoundButton(scene, parent, "Cancel", "ui/button_round", "ui/icon_trash", id, rect);
    n.AddComponent<CancelButton>();
    return n;
}

std::string PourButtonIcon(TypeButton type) {
    // Indexed by the enum's value, so the entries must keep TypeButton's order. A new kind needs
    // its picture here too: an entry left out would be a null pointer, which cannot become a
    // string.
    static constexpr const char* kIcons[kTypeButtonCount] = {
        "ui/pour_red",        "ui/pour_yellow",    "ui/pour_blue",     "pieces/pearl_white",
        "pieces/pearl_black", "pieces/pearl_pink", "pieces/pearl_red", "pieces/jelly_brown",
        "pieces/jelly_green", "pieces/ice",        "pieces/cheese",    "pieces/caramel",
        "pieces/pudding"};
    const int t = static_cast<int>(type);
    // A value outside the enum's range gives an empty name.
    return t >= 0 && t < kTypeButtonCount ? kIcons[t] : "";
}

std::string PourButtonId(TypeButton type) {
    // Indexed by the group's number, so the order must match GroupOf, whose result has to be 0, 1
    // or 2. Group 1 with index 2 gives "main.seedGroup.2".
    static constexpr const char* kGroups[3] = {"main.waterGroup.", "main.seedGroup.",
                                               "main.toppingGroup."};
    return kGroups[static_cast<int>(GroupOf(type))] + std::to_string(IndexInGroup(type));
}
