#pragma once
#include <string>

#include "engine/core/math.h"
#include "game/simulation/liquid/liquid_flow.h"
#include "game/simulation/liquid/metaball_field.h"

/// The liquid's scene numbers, from the "liquid" and "sorting" sections of scene.json (the
/// defaults below are the same numbers, for a missing file or key).
struct LiquidSettings {
    /// Drops in the store.
    int storeSize = 400;
    /// Drop collider radius at scale 1, metres.
    float radius = 0.105f;
    /// The drop's physical circle as a fraction of its drawn radius: smaller circles slide past
    /// each other, and the fluid pass keeps them a drop apart.
    float bodyScale = 1.0f;
    float friction = 0;
    float restitution = 0;
    /// Kilograms per square metre.
    float density = 1;
    /// Per second.
    float linearDamping = 0.3f;
    /// The spawner's `size` before the level controller sets the screen ratio.
    float size = 0.45f;
    /// Seconds.
    float delayBetweenParticles = 0.05f;
    /// Metres per second.
    engine::Vec2 initSpeed{1, -1.8f};
    /// Physics layer of the drops.
    int physicsLayer = 4;
    engine::Color red = engine::Color::FromHex("#F9002D");
    engine::Color yellow = engine::Color::FromHex("#FBFF11");
    engine::Color blue = engine::Color::FromHex("#1272C3");

    LiquidFlowDef flow{};
    MetaballFieldDef metaball{};
    /// The depth shading reaches its darkest this fraction of the screen height below the
    /// surface.
    float depthRangeOfScreen = 0.15f;
    /// Screen pixels per field pixel.
    int fieldStep = 3;
    /// A moving drop is drawn out by 1 + stretchPerSpeed × speed (m/s), at most maxStretch.
    float stretchPerSpeed = 0.12f;
    float maxStretch = 2.0f;

    // Sorting layers of the world drawables.
    int sortLiquid = 20;
    int sortPieces = 25;
    int sortCupFront = 30;
};

/// Reads `<dataDir>/scene.json`. A missing file or key keeps the default; a file that is not
/// valid JSON, or a value of the wrong kind or beyond what the liquid can run with, throws
/// std::runtime_error naming the file and the key.
LiquidSettings LoadLiquidSettings(const std::string& dataDir);
/// The same from the file's text.
LiquidSettings ParseLiquidSettings(const std::string& jsonText);
