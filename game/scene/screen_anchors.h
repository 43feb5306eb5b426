#pragma once
// Where the play world stands on this screen: the "anchors" of assets/data/scene.json are
// offsets from the safe area's edges, turned here into world positions.
//
//     const ScreenAnchors a = LoadScreenAnchors(engine, GameContentDir());
//     cup.SetPosition(a.gobPoint);
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/math.h"

namespace engine {
class Engine;
}

/// The safe area (the window without notch and gesture bar) in world units, seen through the
/// world camera, with the two scales the play layout follows.
struct SafeWorld {
    float left = -2.8125f, right = 2.8125f, bottom = -5, top = 5;
    /// The cup's screen scale (GameController::ScreenRatio): 1 on a 9:16 safe area.
    float cupScale = 1;
    /// World units per reference pixel of the interface (1/192 on a 9:16 screen).
    float unitsPerRefPixel = 1.0f / 192;
};

SafeWorld SafeWorldOf(engine::Engine& engine);

/// World positions (metres) of the anchors, and the spill plane's top face.
struct ScreenAnchors {
    engine::Vec3 gobPoint{0, -3.1f, 0};
    engine::Vec3 miniGobPoint{-1.7f, 2.75f, 0};
    engine::Vec3 spawnerWater{0, 0.6f, 0};
    engine::Vec3 losePointGob{-1, 2.6f, 0};
    engine::Vec3 losePointMiniGob{1.1f, 2.6f, 0};
    engine::Vec3 gobPointWin{0, -1, 0};
    float planeTop = -3.5f;
};

/// Places the anchors of an "anchors" section on `safe`; members the section lacks keep their
/// built-in offsets. Throws nlohmann::json::exception on a malformed member.
ScreenAnchors PlaceAnchors(const nlohmann::json& section, const SafeWorld& safe);

/// The anchors of dataDir/scene.json on the engine's screen (built-in offsets without the
/// file); throws std::runtime_error naming the file when its anchors are malformed.
ScreenAnchors LoadScreenAnchors(engine::Engine& engine, const std::string& dataDir);
