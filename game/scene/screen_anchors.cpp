/*
 * Works out where the play world's fixed points stand on the current screen. SafeWorldOf turns the
 * safe area's pixels into world edges and two scales, PlaceAnchors measures the configured offsets
 * from those edges, and LoadScreenAnchors feeds it the "anchors" section of scene.json. A missing
 * file, section, member or number falls back to a built-in value, while malformed JSON or a wrong
 * type is an error. PlaceAnchors touches neither engine nor disk, so it can be run for any safe
 * area.
 */
#include "game/scene/screen_anchors.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/ui/layout.h"
#include "engine/ui/screen_space.h"
#include "game/levels/game_controller.h"

using engine::Vec2;
using engine::Vec3;
using nlohmann::json;

namespace {

// A missing member becomes an empty object, so each Get on it returns its fallback. The object is
// static because the caller keeps a reference to it.
const json& Member(const json& section, const char* key) {
    static const json kNone = json::object();
    auto it = section.find(key);
    return it != section.end() ? *it : kNone;
}

float Get(const json& member, const char* key, float fallback) {
    auto it = member.find(key);
    return it != member.end() ? it->get<float>() : fallback;
}

// A fixed world position [x, y].
Vec3 Fixed(const json& section, const char* key, Vec3 fallback) {
    auto it = section.find(key);
    if (it == section.end()) return fallback;
    // An array with fewer than two numbers throws, and LoadScreenAnchors adds the file's path to
    // the message.
    return {it->at(0).get<float>(), it->at(1).get<float>(), 0};
}

}  // namespace

SafeWorld SafeWorldOf(engine::Engine& e) {
    const int w = e.screenWidth(), h = e.screenHeight();
    const engine::Insets in = e.config().safeArea;
    const engine::render::Camera camera = engine::ui::WorldCamera(e);
    const Vec2 topLeft =
        camera.ScreenToWorld({static_cast<float>(in.left), static_cast<float>(in.top)});
    const Vec2 bottomRight =
        camera.ScreenToWorld({static_cast<float>(w - in.right), static_cast<float>(h - in.bottom)});
    SafeWorld s;
    s.left = topLeft.x;
    s.top = topLeft.y;
    s.right = bottomRight.x;
    s.bottom = bottomRight.y;
    s.cupScale = GameController::ScreenRatio(w, h, in);
    // The interface is scaled by width.
    s.unitsPerRefPixel = engine::ui::CanvasScale(w) / camera.pixelsPerUnit();
    return s;
}

ScreenAnchors PlaceAnchors(const json& section, const SafeWorld& safe) {
    const float k = safe.cupScale;
    const float middle = (safe.left + safe.right) / 2;
    ScreenAnchors a;

    const json& gob = Member(section, "gobPoint");
    // Offsets are multiplied by the cup's scale, so the gaps grow and shrink with the cup.
    a.gobPoint = {middle + Get(gob, "x", 0) * k, safe.bottom + Get(gob, "aboveBottom", 1.9f) * k,
                  0};
    a.planeTop = safe.bottom + Get(Member(section, "planeTop"), "aboveBottom", 1.5f) * k;

    const json& mini = Member(section, "miniGobPoint");
    a.miniGobPoint = {safe.left + Get(mini, "fromLeft", 1.1125f) * k,
                      safe.top - Get(mini, "belowTop", 2.25f) * k, 0};

    // Over the cup; on a short safe area it comes down until the pump clears the top bar, but
    // never into the cup.
    const json& pour = Member(section, "spawnerWater");
    const float wanted = a.gobPoint.y + Get(pour, "aboveGob", 3.7f) * k;
    // The bar belongs to the interface and is measured in reference pixels, while the housing
    // scales with the cup, hence the two factors.
    const float underBar = safe.top - Get(pour, "topBarPixels", 192) * safe.unitsPerRefPixel -
                           Get(pour, "housing", 1.73f) * k;
    const float lowest = a.gobPoint.y + Get(pour, "aboveGobAtLeast", 3.0f) * k;
    // The outer max lets the cup win when bar and cup both press. With k = 1 and 0.01 units per
    // reference pixel, a safe height of 9.25 or more gives the full 3.7 above the cup, 9 gives
    // 3.45, and 8.55 or less stays at 3.0.
    a.spawnerWater = {middle + Get(pour, "x", 0) * k, std::max(lowest, std::min(wanted, underBar)),
                      0};

    // These three are taken as they are, neither scaled nor moved with the safe area.
    a.losePointGob = Fixed(section, "losePointGob", a.losePointGob);
    a.losePointMiniGob = Fixed(section, "losePointMiniGob", a.losePointMiniGob);
    a.gobPointWin = Fixed(section, "gobPointWin", a.gobPointWin);
    return a;
}

ScreenAnchors LoadScreenAnchors(engine::Engine& engine, const std::string& dataDir) {
    const SafeWorld safe = SafeWorldOf(engine);
    const std::string path = dataDir + "/scene.json";
    std::ifstream in(path);
    // A missing file is no error: the anchors are placed from the defaults.
    if (!in) return PlaceAnchors(json::object(), safe);
    std::stringstream text;
    text << in.rdbuf();
    // Covers the placing as well as the parsing, since a wrong type only shows when a value is
    // read.
    try {
        const json doc = json::parse(text.str());
        return PlaceAnchors(doc.contains("anchors") ? doc.at("anchors") : json::object(), safe);
    } catch (const json::exception& e) {
        throw std::runtime_error(path + " anchors: " + e.what());
    }
}
