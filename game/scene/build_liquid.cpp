// The liquid: the drop template, the spawner with its store, the liquid drawable, and the three
// preview cups with the preview piece templates.
#include <array>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/levels/mini_gob.h"
#include "game/scene/game_scene.h"
#include "game/simulation/liquid/drop_tint.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/liquid/liquid_flow.h"
#include "game/simulation/liquid/liquid_settings.h"
#include "game/simulation/liquid/metaball_liquid.h"
#include "game/simulation/liquid/metaball_particle.h"
#include "game/simulation/liquid/water.h"
#include "game/simulation/pool_item.h"
#include "game/simulation/seed.h"
#include "game/simulation/topping.h"
#include "game/state/content_loader.h"

using engine::Node;
using engine::Vec2;
using engine::Vec3;
namespace physics = engine::physics;
namespace render = engine::render;

namespace {

// --- Preview cup, in the local units of a MiniGob at scale 1 -----------------------------------
// The mini cup art (200x260) is drawn 2.8 units wide: 0.84 world units at the preview's 0.3,
// wide enough inside for the pieces' fixed drop offsets (up to 0.2 either side of Spawn) plus
// a piece. The node's origin is the middle of the base's bottom edge (art y=250).
constexpr float kMiniArtPx = 200.0f / 2.8f;  // art pixels per unit
constexpr Vec2 kMiniArtSize{2.8f, 260.0f / kMiniArtPx};
constexpr Vec2 kMiniPivot{0.5f, 10.0f / 260.0f};

Vec2 MiniArt(float x, float y) {
    return {(x - 100) / kMiniArtPx, (250 - y) / kMiniArtPx};
}

// Pieces drop from Spawn; it sits high in the cup so pearls (0.2 below it) and toppings start
// inside the glass.
const Vec2 kMiniSpawn = MiniArt(100, 40);

// Start positions, world units: cup 0 waits where the mock shows the preview (top left); cups 1
// and 2 only come on screen in star levels, so they wait out of sight.
constexpr std::array<Vec3, 3> kMiniStart{Vec3{-1.77f, 2.53f, 0}, Vec3{-8, 8, 0}, Vec3{-10, 8, 0}};

// --- Preview pieces, local size at scale 1 -----------------------------------------------------
// Each kind is scaled by the preview (pearl 0.4, jelly 0.2, ice 0.3, others 0.9, marks 0.35) and
// by the cup (0.3), so these sizes give world pieces of about 0.065 (pearls), 0.075 (jellies),
// 0.1 (ice) and 0.075 (cheese, caramel, pudding): 24 pearls then fill the bottom quarter.
struct PreviewPiece {
    const char* name;
    const char* art;
    float spriteSize;  // units, the art's square frame
    float radius;      // circle collider, units; 0: box
    float box;         // box collider side, units
};
constexpr std::array<PreviewPiece, 6> kPreviewSeeds{{
    {"PreWhiteRond", "pieces/pearl_white", 0.64f, 0.27f, 0},
    {"PreBlackRond", "pieces/pearl_black", 0.64f, 0.27f, 0},
    {"PrePinkRond", "pieces/pearl_pink", 0.64f, 0.27f, 0},
    {"PreRedRond", "pieces/pearl_red", 0.64f, 0.27f, 0},
    {"PreBrownJelly", "pieces/jelly_brown", 1.67f, 0, 1.25f},
    {"PreGreenJelly", "pieces/jelly_green", 1.67f, 0, 1.25f},
}};
constexpr std::array<PreviewPiece, 4> kPreviewToppings{{
    {"PreIce", "pieces/ice", 1.47f, 0, 1.1f},
    {"PreCheese", "pieces/cheese", 0.36f, 0.14f, 0},
    {"PreCaramel", "pieces/caramel", 0.36f, 0.14f, 0},
    {"PrePudding", "pieces/pudding", 0.36f, 0, 0.27f},
}};
constexpr std::array<PreviewPiece, 3> kPreviewMarks{{
    {"PreCheeseS", "pieces/drip_cheese", 0.43f, 0.15f, 0},
    {"PreCaramelS", "pieces/drip_caramel", 0.43f, 0.15f, 0},
    {"PrePuddingS", "pieces/drip_pudding", 0.43f, 0.15f, 0},
}};

constexpr physics::ColliderMaterial kPieceMaterial{.friction = 0.4f, .restitution = 0.05f};

template <class Item>
Node& PreviewTemplate(engine::Scene& s, Node* parent, const PreviewPiece& p,
                      const LiquidSettings& settings,
                      physics::BodyType body = physics::BodyType::Kinematic) {
    Node& n = s.CreateNode(p.name, parent);
    n.SetTag("MiniGob");
    n.AddComponent<render::Sprite>(render::SpriteDef{
        .art = p.art, .size = {p.spriteSize, p.spriteSize}, .sortingLayer = settings.sortPieces});
    // A piece stays still until the preview cup drops it in.
    n.AddComponent<physics::Body>(physics::BodyDef{.type = body});
    if (p.radius > 0)
        n.AddComponent<physics::CircleCollider>(
            physics::CircleColliderDef{.radius = p.radius, .material = kPieceMaterial});
    else
        n.AddComponent<physics::BoxCollider>(
            physics::BoxColliderDef{.size = {p.box, p.box}, .material = kPieceMaterial});
    n.AddComponent<Item>();
    return n;
}

MiniGob& BuildMiniGob(engine::Scene& s, Node* world, int index, const LiquidSettings& settings) {
    Node& cup = s.CreateNode("MiniGob" + std::to_string(index), world);
    cup.SetPosition(kMiniStart[static_cast<size_t>(index)]);
    cup.SetLocalScale({MiniGob::kCupScale, MiniGob::kCupScale, MiniGob::kCupScale});

    // Child 0: the glass and its inner walls.
    Node& glass = s.CreateNode("Glass", &cup);
    glass.AddComponent<render::Sprite>(render::SpriteDef{.art = "machine/mini_cup",
                                                         .size = kMiniArtSize,
                                                         .pivot = kMiniPivot,
                                                         .sortingLayer = settings.sortCupFront});
    // Solid walls 20 art px thick outside the inner line: many pieces dropped at once push each
    // other about, and a thin edge would let one through.
    for (const std::array<Vec2, 4>& wall :
         {std::array<Vec2, 4>{MiniArt(10, 0), MiniArt(30, 0), MiniArt(40, 236), MiniArt(20, 236)},
          std::array<Vec2, 4>{MiniArt(170, 0), MiniArt(190, 0), MiniArt(180, 236),
                              MiniArt(160, 236)},
          std::array<Vec2, 4>{MiniArt(20, 236), MiniArt(180, 236), MiniArt(180, 256),
                              MiniArt(20, 256)}}) {
        Node& side = s.CreateNode("Wall", &glass);
        side.AddComponent<physics::PolygonCollider>(physics::PolygonColliderDef{
            .points = {wall.begin(), wall.end()}, .material = kPieceMaterial});
    }

    // Child 1: the pieces' container.
    Node& spawn = s.CreateNode("Spawn", &cup);
    spawn.SetLocalPosition({kMiniSpawn.x, kMiniSpawn.y, 0});

    // Child 2: the liquid picture, tinted with the target mix. It is liquid to the pieces too,
    // so they settle and freeze in it.
    Node& water = s.CreateNode("MiniWater", &cup);
    water.SetTag("Metaball_liquid");
    water.AddComponent<render::Sprite>(render::SpriteDef{.art = "machine/mini_water",
                                                         .size = kMiniArtSize,
                                                         .pivot = kMiniPivot,
                                                         .sortingLayer = settings.sortLiquid});
    water.AddComponent<physics::PolygonCollider>(physics::PolygonColliderDef{
        .points = {MiniArt(33.6f, 96), MiniArt(166.4f, 96), MiniArt(160, 236), MiniArt(40, 236)},
        .isTrigger = true});

    auto* preview = cup.AddComponent<MiniGob>();
    // Toppings float from just under the liquid picture's top (art y 96), across most of it.
    preview->surfaceY = MiniArt(100, 100).y;
    preview->surfaceHalfWidth = (MiniArt(150, 0).x - MiniArt(50, 0).x) / 2;
    preview->toppingPitch = 0.3f;
    return *preview;
}

Node& BuildDrop(engine::Scene& s, Node* templates, const LiquidSettings& settings) {
    Node& drop = s.CreateNode("Drop", templates);
    drop.SetTag("Metaball_liquid");
    drop.SetLayer(settings.physicsLayer);
    // Rolling adds nothing to a liquid and lets a settled pile creep; drops slide instead.
    drop.AddComponent<physics::Body>(
        physics::BodyDef{.linearDamping = settings.linearDamping, .fixedRotation = true});
    drop.AddComponent<physics::CircleCollider>(
        physics::CircleColliderDef{.radius = settings.radius * settings.bodyScale,
                                   .material = {.friction = settings.friction,
                                                .restitution = settings.restitution,
                                                .density = settings.density}});
    drop.AddComponent<DropTint>(settings.red);
    auto* particle = drop.AddComponent<MetaballParticleClass>();
    particle->MObject = &drop;
    return drop;
}

}  // namespace

void BuildLiquid(GameScene& scene) {
    engine::Scene& s = scene.engine.scene();
    const LiquidSettings settings = LoadLiquidSettings(GameContentDir());

    Node& drop = BuildDrop(s, scene.templates, settings);
    Node& spawnerNode = s.CreateNode("Fluxel_Spawner", scene.world);
    auto* spawner = spawnerNode.AddComponent<Fluxel::Fluxel_Spawner>();
    spawner->WaterDropsObjects.assign(static_cast<size_t>(settings.storeSize), nullptr);
    spawner->WaterDropsObjects[0] = &drop;
    spawner->size = settings.size;
    spawner->DelayBetweenParticles = settings.delayBetweenParticles;
    spawner->initSpeed = settings.initSpeed;
    spawner->redColor = settings.red;
    spawner->yellowColor = settings.yellow;
    spawner->blueColor = settings.blue;
    spawner->dropRadius = settings.radius;
    if (scene.gameController) scene.gameController->fluxel_Spawner = spawner;
    spawnerNode.AddComponent<LiquidFlow>(spawner, settings.flow);

    MetaballLiquidDef look;
    look.field = settings.metaball;
    look.fieldStep = settings.fieldStep;
    look.stretchPerSpeed = settings.stretchPerSpeed;
    look.maxStretch = settings.maxStretch;
    look.depthRangeOfScreen = settings.depthRangeOfScreen;
    look.dropRadius = settings.radius;
    look.sortingLayer = settings.sortLiquid;
    s.CreateNode("Liquid", scene.world).AddComponent<MetaballLiquid>(spawner, look);

    // The key-driven test pour: switched off in the game, where its uncounted drops would only
    // get in the way of the real liquid.
    Node& waterDrop = s.CreateNode("WaterDrop", scene.templates);
    waterDrop.SetTag("Metaball_liquid");
    waterDrop.SetLayer(settings.physicsLayer);
    waterDrop.AddComponent<physics::Body>(
        physics::BodyDef{.linearDamping = settings.linearDamping, .fixedRotation = true});
    waterDrop.AddComponent<physics::CircleCollider>(physics::CircleColliderDef{
        .radius = settings.radius, .material = {.friction = settings.friction}});
    waterDrop.AddComponent<DropTint>(settings.blue);
    waterDrop.AddComponent<PlainPoolItem>();
    auto* water = s.CreateNode("Water", scene.world).AddComponent<Water>();
    water->water = &waterDrop;
    water->initSpeed = settings.initSpeed;
    water->SetEnabled(false);

    if (!scene.gamePlay) return;
    GamePlay& play = *scene.gamePlay;
    Node* previews = &s.CreateNode("PreviewTemplates", scene.templates);
    play.listSeedPre.clear();
    for (const PreviewPiece& p : kPreviewSeeds)
        play.listSeedPre.push_back(&PreviewTemplate<SeedItem>(s, previews, p, settings));
    play.listToppingPre.clear();
    for (const PreviewPiece& p : kPreviewToppings)
        play.listToppingPre.push_back(&PreviewTemplate<MiniToppingItem>(s, previews, p, settings));
    play.listToppingSPre.clear();
    // The preview cup never switches a mark's body, so marks fall by themselves.
    for (const PreviewPiece& p : kPreviewMarks)
        play.listToppingSPre.push_back(&PreviewTemplate<MiniToppingItem>(
            s, previews, p, settings, physics::BodyType::Dynamic));

    play.listMiniGob.clear();
    for (int i = 0; i < 3; ++i)
        play.listMiniGob.push_back(&BuildMiniGob(s, scene.world, i, settings));
    play.Spawn = play.listMiniGob[0]->node().GetChild(1);
}
