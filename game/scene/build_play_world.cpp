// The play world: the cup with its colliders, lid and scan bar, the preview cup's stand, the pump
// over the pour point, the spill plane, the seed and topping spawners with their piece
// templates, and the bonus pickups. Numbers come from assets/data/scene.json ("cup", "pieces",
// "machine", "bonuses", "cupClips", "sorting"); the anchors come placed for the screen.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/clips/animation.h"
#include "engine/clips/clip_json.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/build.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/levels/mini_gob.h"
#include "game/scene/cup_glass.h"
#include "game/scene/game_scene.h"
#include "game/scene/screen_anchors.h"
#include "game/screens/effect_tween.h"
#include "game/screens/screen_point.h"
#include "game/screens/ui.h"
#include "game/simulation/bonus_item.h"
#include "game/simulation/fill_sprite.h"
#include "game/simulation/gob_controller.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/piece_contact.h"
#include "game/simulation/pipe.h"
#include "game/simulation/scan_fade.h"
#include "game/simulation/screen_scaled.h"
#include "game/simulation/seed.h"
#include "game/simulation/shield.h"
#include "game/simulation/topping.h"
#include "game/state/content_loader.h"

using engine::Node;
using engine::Vec2;
using engine::Vec3;
using nlohmann::json;
namespace physics = engine::physics;
namespace render = engine::render;

namespace {

// Gives BuildPlayWorld the whole of scene.json. A missing file and a parse error both end in an
// empty object, so the build goes on: Section then finds nothing and Num and Pair return their
// fallbacks. Only the log tells the two cases apart, a warning for a missing file and an error for
// an unreadable one.
json LoadSceneData(engine::Log& log) {
    const std::string path = GameContentDir() + "/scene.json";
    std::ifstream in(path);
    if (!in) {
        log.Warning("scene data missing, using built-in numbers: " + path);
        return json::object();
    }
    try {
        return json::parse(in);
    } catch (const std::exception& e) {
        log.Error("scene data unreadable (" + path + "): " + e.what());
        return json::object();
    }
}

/// A number of a section, or the fallback.
float Num(const json& section, const char* key, float fallback) {
    // A value of the wrong type counts as missing: "12" in quotes gives the fallback, while a
    // whole number such as 12 is converted to 12.0f. Nothing is logged, so a misspelt key shows up
    // only as a number that doesn't react to edits.
    auto it = section.find(key);
    return it != section.end() && it->is_number() ? it->get<float>() : fallback;
}
// Reads a two-number array as x and y. It is all or nothing: [0.5] or [0.5, "a"] gives the whole
// fallback, not a mix of the two, and elements past the second are ignored.
Vec2 Pair(const json& section, const char* key, Vec2 fallback) {
    auto it = section.find(key);
    if (it == section.end() || !it->is_array() || it->size() < 2 || !(*it)[0].is_number() ||
        !(*it)[1].is_number())
        return fallback;
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}
// Returns a reference into data, or to one shared empty object when the section is absent or isn't
// an object. The static keeps that empty object alive after the return; data itself must outlive
// the reference, so don't pass a temporary.
const json& Section(const json& data, const char* name) {
    static const json kEmpty = json::object();
    auto it = data.find(name);
    return it != data.end() && it->is_object() ? *it : kEmpty;
}

/// Where an anchor placed for this screen by the screens' builder stands, or the fallback.
Vec2 AnchorAt(const GameScene& scene, engine::Node* ScreenPoint::*field, Vec2 fallback) {
    // field picks which ScreenPoint member to read, so one helper serves the cup, the preview cup
    // and the pour point. A missing ScreenPoint and an unset anchor both lead to the fallback.
    // Only x and y are taken; z is dropped.
    const engine::Node* n = scene.screenPoint ? scene.screenPoint->*field : nullptr;
    return n ? Vec2{n->position().x, n->position().y} : fallback;
}

// Layers for the sprites built here, where a lower number is drawn further back. ReadSorting can
// replace each of them from the data except stand, which keeps its 5.
struct Sorting {
    int cupBack = 10, pieces = 25, cupFront = 30, lid = 40, scanBar = 50, pipe = 60, bonuses = 70;
    // The stand is drawn behind the preview cup, which starts at the cup-back layer.
    int stand = 5;
};

// Within one layer the order decides, with the higher one in front: the cup's shine (1) lies over
// its front art (0). The default pivot is the picture's centre; pivots count up from the bottom
// edge, so y 1 is the top.
render::Sprite* AddSprite(Node& n, const std::string& art, Vec2 size, int layer, int order = 0,
                          Vec2 pivot = {0.5f, 0.5f}) {
    return n.AddComponent<render::Sprite>(render::SpriteDef{
        .art = art, .size = size, .pivot = pivot, .sortingLayer = layer, .sortingOrder = order});
}

/// The cup: a kinematic container whose inside matches the art's inner trapezoid.
struct CupNumbers {
    float width = 2.2f;    // art frame width, world units at scale 1
    float ppu = 181.818f;  // art px per unit
    CupGlass glass;
    float lidY = 1.76f;
};

CupNumbers ReadCup(const json& cup) {
    CupNumbers c;
    CupGlass& g = c.glass;
    c.width = Num(cup, "artWidth", c.width);
    c.ppu = Num(cup, "artPixelsPerUnit", c.ppu);
    g.topHalf = Num(cup, "innerWidthTop", 2 * g.topHalf) / 2;
    g.bottomHalf = Num(cup, "innerWidthBottom", 2 * g.bottomHalf) / 2;
    g.halfHeight = Num(cup, "innerHeight", 2 * g.halfHeight) / 2;
    g.wall = Num(cup, "wallThickness", g.wall);
    g.friction = Num(cup, "wallFriction", g.friction);
    c.lidY = Num(cup, "lidLocalY", c.lidY);
    return c;
}

// Builds the cup around its node's origin, so that moving the node carries art, glass, edge, rim
// and lid along. The scan bar is a child of the world instead and has to be placed by itself. The
// parts that change during play are handed to the GobController as pointers near the end.
GobController* BuildCup(GameScene& scene, const json& data, const Sorting& sort) {
    engine::Scene& s = scene.engine.scene();
    const CupNumbers c = ReadCup(Section(data, "cup"));
    // The cup art is 400 by 560, so the default width of 2.2 gives a height of 3.08.
    const float height = c.width * 560.0f / 400.0f;

    Node& cup = s.CreateNode("Gob", scene.world);
    auto* gob = cup.AddComponent<GobController>();
    cup.AddComponent<physics::Body>(physics::BodyDef{.type = physics::BodyType::Kinematic});
    auto* anim = cup.AddComponent<engine::clips::Animation>();
    // Front art on the cup itself (gobSr), back art and shine as children.
    AddSprite(cup, "cups/cup_00", {c.width, height}, sort.cupFront, 0);
    Node& back = s.CreateNode("Back", &cup);
    AddSprite(back, "cups/cup_back", {c.width, height}, sort.cupBack);
    Node& shine = s.CreateNode("Shine", &cup);
    AddSprite(shine, "cups/cup_shine", {c.width, height}, sort.cupFront, 1);

    AddCupGlass(s, cup, c.glass);
    const CupGlass& g = c.glass;
    const float t = g.wall, top = g.halfHeight;
    // A line across the cup's mouth at the top of the inside, reaching over both walls: it runs
    // from -(topHalf + t) to topHalf + t, so no gap is left beside the glass.
    Node& edgeNode = s.CreateNode("Edge", &cup);
    auto* edge = edgeNode.AddComponent<physics::EdgeCollider>(
        physics::EdgeColliderDef{.points = {{-g.topHalf - t, top}, {g.topHalf + t, top}},
                                 .material = {.friction = g.friction}});
    // Built switched off, because an enabled edge would block the mouth that the drink has to be
    // poured through. gob->edge gives the controller its handle on it.
    edge->SetEnabled(false);
    // An empty marker at the top of the inside. ScanFade gets it as its reference for where the
    // rim is, and as a child of the cup it follows the cup's position.
    Node& rim = s.CreateNode("Rim", &cup);
    rim.SetLocalPosition({0, top, 0});

    // The lid's band (y 146..180 of its 400x200 frame) meets the rim at the same scale.
    Node& lid = s.CreateNode("Lid", &cup);
    lid.SetLocalPosition({0, c.lidY, 0});
    AddSprite(lid, "lids/lid_00", {c.width, c.width * 0.5f}, sort.lid);
    // The lid starts hidden; the controller reaches it through gob->Lid.
    lid.SetActive(false);

    // The clips: "GobCheck" brings the lid on, "GobWin" hops (authored relative to the rest pose).
    if (auto clips = data.find("cupClips"); clips != data.end()) {
        // An error is logged but doesn't stop the loop below, so the clips that did come back are
        // still added. With no "cupClips" key at all the cup simply has no clips, and nothing is
        // logged.
        auto parsed = engine::clips::ClipsFromJson(*clips);
        if (!parsed) scene.engine.log().Error("cup clips: " + parsed.error);
        // Each clip is moved out of parsed, so parsed.clips must not be read after this loop.
        for (auto& clip : parsed.clips) anim->AddClip(std::move(clip));
    }

    // The scan bar, as wide as the cup, fading out past the rim.
    Node& scan = s.CreateNode("Scan", scene.world);
    // The bar's art is 460 wide against the cup's 400, so a cup of 2.2 gets a bar of 2.53 and the
    // bar sticks out a little on both sides.
    AddSprite(scan, "machine/scan_bar", {c.width * 460.0f / 400.0f, 0}, sort.scanBar);
    scan.AddComponent<ScreenScaled>();
    auto* fade = scan.AddComponent<ScanFade>();
    fade->rim = &rim;
    // The fallback is the component's own default, so a missing "scanFade" leaves ScanFade as it
    // was constructed.
    fade->fadeDistance = Num(Section(data, "machine"), "scanFade", fade->fadeDistance);

    // BuildLiquid sets fluxel_Spawner, so it has to run first. In the other order the pointer
    // isn't set yet, this step is skipped without a message, and the spawner doesn't learn the
    // cup's inside.
    if (scene.gameController && scene.gameController->fluxel_Spawner)
        scene.gameController->fluxel_Spawner->cupInside = g.Inside(cup);
    gob->Lid = &lid;
    gob->Scan = &scan;
    gob->edge = edge;
    gob->screenPoint = scene.screenPoint;
    const Vec2 home = AnchorAt(scene, &ScreenPoint::gobPoint, {0, -3.1f});
    // The anchor marks a point kHomeAboveBottom below the cup's node, so the cup is lifted by that
    // much. The scan bar goes on the anchor itself.
    cup.SetPosition({home.x, home.y + GobController::kHomeAboveBottom, 0});
    scan.SetPosition({home.x, home.y, 0});
    return gob;
}

/// The stand under the preview cup: its top plate meets the preview cup's base.
Node& BuildStand(GameScene& scene, const json& data, const Sorting& sort) {
    engine::Scene& s = scene.engine.scene();
    const json& machine = Section(data, "machine");
    // The preview cup at its 0.3 scale: take its picture's size and pivot when the liquid's
    // builder made one, else the mini cup art at the reference layout.
    Vec2 miniSize{200 / 192.0f, 260 / 192.0f};
    // These starting values describe the mini cup art of 200 by 260 at 192 pixels per unit with a
    // centred pivot. They stand when there is no preview cup or its sprite has no width.
    Vec2 miniPivot{0.5f, 0.5f};
    if (scene.gamePlay && !scene.gamePlay->listMiniGob.empty() && scene.gamePlay->listMiniGob[0])
        if (auto* sr =
                scene.gamePlay->listMiniGob[0]->node().GetComponentInChildren<render::Sprite>()) {
            // The cup from BuildLiquid has two sprites, the glass and the liquid picture. Both are
            // made with the same size and pivot, so it doesn't matter which of them is found.
            const Vec2 sz = sr->size();
            if (sz.x > 0) {
                // A sprite may give only its width; 1.3 is the height over width of the 200 by 260
                // art.
                miniSize = {sz.x, sz.y > 0 ? sz.y : sz.x * 1.3f};
                miniPivot = sr->pivot();
            }
        }
    // The size read above is taken as the cup's local size, before its node's scale. This factor
    // has to agree with MiniGob::kCupScale, which BuildLiquid sets on that node, or the stand no
    // longer fits the cup.
    const float k = 0.3f;
    // Base bottom of the mini cup art: y 250 of 260, i.e. 10/260 up from its bottom.
    const float baseY = k * (10.0f / 260.0f - miniPivot.y) * miniSize.y;
    // With BuildLiquid's cup, 2.8 wide, this is 1.75 * 0.3 * 2.8 = 1.47, and the 320 by 140 stand
    // art then comes out about 0.643 high.
    const float width = Num(machine, "standWidthOverMiniCup", 1.75f) * k * miniSize.x;
    const float height = width * 140.0f / 320.0f;
    // The stand node sits 0.2 above the preview cup's node; its plate (y 40 of 140) at baseY.
    const float plateBelowNode = 0.2f - baseY;
    // Measured from the picture's bottom, the plate is at 100/140 of the height and the node must
    // be plateBelowNode above it. With BuildLiquid's cup the pivot is the base itself, so baseY is
    // 0 and plateBelowNode 0.2: (0.459 + 0.2) / 0.643 is about 1.025. A pivot above 1 is right
    // here, as it puts the node just over the picture's top edge.
    const float pivotY = (height * (100.0f / 140.0f) + plateBelowNode) / height;

    Node& table = s.CreateNode("Table", scene.world);
    AddSprite(table, "machine/stand", {width, height}, sort.stand, 0, {0.5f, pivotY});
    const Vec2 mini = AnchorAt(scene, &ScreenPoint::miniGobPoint, {-1.7f, 2.75f});
    // This 0.2 is the same one as in plateBelowNode. Change both together, or the plate leaves the
    // base of the preview cup.
    table.SetPosition({mini.x, mini.y + 0.2f, 0});
    return table;
}

/// The pump, hung so that its nozzle's outlet is the node's position (the pour point).
void BuildPipe(GameScene& scene, Node* parent, const json& data, const Sorting& sort) {
    engine::Scene& s = scene.engine.scene();
    const json& machine = Section(data, "machine");
    const float ppu = Num(machine, "pipePixelsPerUnit", 192);
    // Art point (x, y) of the 420x620 pipe frame relative to the pour point (150, 704).
    auto at = [ppu](float x, float y) { return Vec3{(x - 150) / ppu, (704 - y) / ppu, 0}; };

    // All children are placed through at(), which turns the art's downward y into upward world
    // units around the pour point. At 192 pixels per unit, art (150, 704) is the node's origin and
    // (74, 440) is about (-0.396, 1.375).
    Node& pipeNode = s.CreateNode("Pipe", parent);
    pipeNode.AddComponent<ScreenScaled>();
    auto* pipe = pipeNode.AddComponent<Pipe>();
    pipe->v = Num(machine, "rollerSpeed", pipe->v);

    // Children in the order Pipe::Add binds them: rollers 0 and 1, knot 4.
    const float roller = 120 / ppu;
    // Both rollers are kinematic bodies, placed 76 art pixels left and right of the pour point's x
    // of 150.
    for (int i = 0; i < 2; ++i) {
        Node& r = s.CreateNode(i == 0 ? "Roll1" : "Roll2", &pipeNode);
        r.SetLocalPosition(at(i == 0 ? 74.0f : 226.0f, 440));
        r.AddComponent<physics::Body>(physics::BodyDef{.type = physics::BodyType::Kinematic});
        AddSprite(r, "machine/roller", {roller, roller}, sort.pipe, 1);
    }
    // The tube has to stay child 2 and the nozzle child 3, which is what makes the knot child 4.
    // Add new children after the knot. The tube's position, art (210, 310), is the middle of its
    // 420 by 620 frame, so that frame's pixels coincide with the art coordinates at() takes.
    Node& tube = s.CreateNode("Tube", &pipeNode);
    tube.SetLocalPosition(at(210, 310));
    AddSprite(tube, "machine/pipe", {420 / ppu, 620 / ppu}, sort.pipe, 0);
    Node& nozzle = s.CreateNode("Nozzle", &pipeNode);
    nozzle.SetLocalPosition(at(150, 606));
    // The pivot is the top edge, so the picture hangs from art y 606 down to 716, its frame ending
    // 12 pixels below the pour point at 704.
    AddSprite(nozzle, "machine/nozzle", {120 / ppu, 110 / ppu}, sort.pipe, 2, {0.5f, 1});
    Node& knot = s.CreateNode("Knot", &pipeNode);
    knot.SetLocalPosition(at(150, 548));
    knot.AddComponent<FillSprite>("machine/knot", Vec2{80 / ppu, 80 / ppu}, sort.pipe, 3);

    // BuildSpawners reads the same anchor with the same fallback. Keep the two alike, or pieces
    // will fall from a place other than the nozzle.
    const Vec2 pour = AnchorAt(scene, &ScreenPoint::spawnerWater, {0, 0.6f});
    pipeNode.SetPosition({pour.x, pour.y, 0});
}

/// The spill surface under the cup: whatever touches it leaves the drink.
void BuildPlane(GameScene& scene, Node* parent, const json& data) {
    engine::Scene& s = scene.engine.scene();
    const json& machine = Section(data, "machine");
    const float top = PlaceAnchors(Section(data, "anchors"), SafeWorldOf(scene.engine)).planeTop;
    // The world is taken as 10 units high, so its width follows from the screen's shape: 1080 by
    // 1920 gives 5.625, and a 0.9 share makes the picture about 5.06 wide. The max keeps a screen
    // height of 0 from causing a division by zero.
    const float worldWidth =
        10.0f * scene.engine.screenWidth() / std::max(1, scene.engine.screenHeight());
    const float width = Num(machine, "planeScreenShare", 0.9f) * worldWidth;
    const float height = width * 60.0f / 900.0f;
    // The art's top face is y 8 of its 60.
    const float centreY = top - height * (30.0f - 8.0f) / 60.0f;

    Node& plane = s.CreateNode("Plane", parent);
    plane.SetTag(kPlaneTag);
    plane.SetPosition({0, centreY, 0});
    AddSprite(plane, "machine/plane", {width, height}, 2);
    // The collider is much wider than the picture, 40 units by default, so what falls past the
    // ends of the drawn plane still touches it.
    const float colliderWidth = Num(machine, "planeColliderWidth", 40);
    // The box is 0.4 thick and its centre lies 0.2 below top, so its upper face is exactly at top
    // whatever the height of the picture. The offset is relative to the node, hence top - centreY.
    plane.AddComponent<physics::BoxCollider>(physics::BoxColliderDef{
        .size = {colliderWidth, 0.4f}, .offset = {0, (top - centreY) - 0.2f}});
}

// Default sizes and physics of the pieces, before MakePiece scales them to the screen. Each frame
// is the picture's side and is larger than the collider in it: a pearl of radius 0.1 is 0.2 across
// in a frame of 0.24.
struct PieceNumbers {
    float seedDensity = 2.5f, toppingDensity = 0.45f, damping = 1.2f, angularDamping = 1.5f;
    float friction = 0.35f, restitution = 0.05f;
    float pearlFrame = 0.24f, pearlRadius = 0.1f, cubeFrame = 0.3f, cubeSide = 0.225f;
    float blobFrame = 0.3f, blobRadius = 0.11f, dripFrame = 0.19f, dripRadius = 0.06f;
    float puddingFrame = 0.3f, puddingSide = 0.225f;
};

// Each number falls back to the struct's default, except the pudding's two.
PieceNumbers ReadPieces(const json& p) {
    PieceNumbers n;
    n.seedDensity = Num(p, "seedDensity", n.seedDensity);
    n.toppingDensity = Num(p, "toppingDensity", n.toppingDensity);
    n.damping = Num(p, "linearDamping", n.damping);
    n.angularDamping = Num(p, "angularDamping", n.angularDamping);
    n.friction = Num(p, "friction", n.friction);
    n.restitution = Num(p, "restitution", n.restitution);
    n.pearlFrame = Num(p, "pearlFrame", n.pearlFrame);
    n.pearlRadius = Num(p, "pearlRadius", n.pearlRadius);
    n.cubeFrame = Num(p, "cubeFrame", n.cubeFrame);
    n.cubeSide = Num(p, "cubeSide", n.cubeSide);
    n.blobFrame = Num(p, "blobFrame", n.blobFrame);
    n.blobRadius = Num(p, "blobRadius", n.blobRadius);
    n.dripFrame = Num(p, "dripFrame", n.dripFrame);
    n.dripRadius = Num(p, "dripRadius", n.dripRadius);
    // Pudding falls back to the cube's numbers as just read, so the cube lines must stay above.
    // With cubeFrame 0.4 in the data and no puddingFrame, pudding gets 0.4 and not the struct's
    // 0.3.
    n.puddingFrame = Num(p, "puddingFrame", n.cubeFrame);
    n.puddingSide = Num(p, "puddingSide", n.cubeSide);
    return n;
}

enum class Shape { Circle, Box };

struct PieceDef {
    const char* name;
    const char* art;
    Shape shape;
    float frame;   // picture size, world units
    float extent;  // circle radius or box side
    float density;
};

// Builds one piece under scene.templates and returns it for a spawner to keep as a pointer. Item
// is the component that makes it a seed or a topping; the rest is the same for both.
template <class Item>
Node* MakePiece(GameScene& scene, const PieceDef& def, const PieceNumbers& n, int sortLayer) {
    engine::Scene& s = scene.engine.scene();
    Node& p = s.CreateNode(def.name, scene.templates);
    // Pieces keep their size against the cup, which shrinks with the screen's ratio.
    const engine::Engine& e = scene.engine;
    // Worked out once, while building. The scale is on the node, so picture and collider shrink
    // together and def's sizes stay those of scale 1.
    const float k =
        GameController::ScreenRatio(e.screenWidth(), e.screenHeight(), e.config().safeArea);
    p.SetLocalScale({k, k, k});
    p.AddComponent<Item>();
    p.AddComponent<physics::Body>(
        physics::BodyDef{.linearDamping = n.damping, .angularDamping = n.angularDamping});
    // Friction and restitution are common to all pieces; only density comes from the definition.
    // By default seeds have 2.5 and toppings 0.45.
    const physics::ColliderMaterial mat{
        .friction = n.friction, .restitution = n.restitution, .density = def.density};
    if (def.shape == Shape::Circle)
        p.AddComponent<physics::CircleCollider>(
            physics::CircleColliderDef{.radius = def.extent, .material = mat});
    else
        p.AddComponent<physics::BoxCollider>(
            physics::BoxColliderDef{.size = {def.extent, def.extent}, .material = mat});
    AddSprite(p, def.art, {def.frame, def.frame}, sortLayer);
    return &p;
}

// Both spawners stand on the pour point and share speed and delay, so seeds and toppings leave the
// pump alike. Their templates are made here as well, each assigned to the spawner member for its
// kind.
void BuildSpawners(GameScene& scene, const json& data, const Sorting& sort) {
    engine::Scene& s = scene.engine.scene();
    const json& pieces = Section(data, "pieces");
    const PieceNumbers n = ReadPieces(pieces);
    // The default sends pieces down and slightly to the right.
    const Vec2 speed = Pair(pieces, "initSpeed", {0.5f, -1.5f});
    const float delay = Num(pieces, "delayBetweenParticles", 0.05f);
    const Vec2 pour = AnchorAt(scene, &ScreenPoint::spawnerWater, {0, 0.6f});

    Node& seedNode = s.CreateNode("SeedSpawner", scene.world);
    seedNode.SetPosition({pour.x, pour.y, 0});
    auto* seed = seedNode.AddComponent<Seed>();
    seed->initSpeed = speed;
    seed->DelayBetweenParticles = delay;
    // For seeds the shape alone settles the sizes: a circle takes the pearl's numbers, a box the
    // cube's.
    auto seedPiece = [&](const char* name, const char* art, Shape shape) {
        const bool pearl = shape == Shape::Circle;
        return MakePiece<SeedItem>(scene,
                                   {name, art, shape, pearl ? n.pearlFrame : n.cubeFrame,
                                    pearl ? n.pearlRadius : n.cubeSide, n.seedDensity},
                                   n, sort.pieces);
    };
    seed->WhiteRond = seedPiece("WhiteRond", "pieces/pearl_white", Shape::Circle);
    seed->BlackRond = seedPiece("BlackRond", "pieces/pearl_black", Shape::Circle);
    seed->PinkRond = seedPiece("PinkRond", "pieces/pearl_pink", Shape::Circle);
    seed->RedRond = seedPiece("RedRond", "pieces/pearl_red", Shape::Circle);
    seed->BrownJelly = seedPiece("BrownJelly", "pieces/jelly_brown", Shape::Box);
    seed->GreenJelly = seedPiece("GreenJelly", "pieces/jelly_green", Shape::Box);

    Node& toppingNode = s.CreateNode("ToppingSpawner", scene.world);
    toppingNode.SetPosition({pour.x, pour.y, 0});
    auto* topping = toppingNode.AddComponent<Topping>();
    topping->initSpeed = speed;
    topping->DelayBetweenParticles = delay;
    // Toppings need their sizes passed in, because the shape doesn't settle them: cheese and its
    // drip are both circles, with radius 0.11 and 0.06 by default.
    auto toppingPiece = [&](const char* name, const char* art, Shape shape, float frame,
                            float extent) {
        return MakePiece<ToppingItem>(scene, {name, art, shape, frame, extent, n.toppingDensity}, n,
                                      sort.pieces);
    };
    topping->Ice = toppingPiece("Ice", "pieces/ice", Shape::Box, n.cubeFrame, n.cubeSide);
    topping->Cheese =
        toppingPiece("Cheese", "pieces/cheese", Shape::Circle, n.blobFrame, n.blobRadius);
    topping->Caramel =
        toppingPiece("Caramel", "pieces/caramel", Shape::Circle, n.blobFrame, n.blobRadius);
    topping->Pudding =
        toppingPiece("Pudding", "pieces/pudding", Shape::Box, n.puddingFrame, n.puddingSide);
    topping->CheeseS =
        toppingPiece("CheeseS", "pieces/drip_cheese", Shape::Circle, n.dripFrame, n.dripRadius);
    topping->CaramelS =
        toppingPiece("CaramelS", "pieces/drip_caramel", Shape::Circle, n.dripFrame, n.dripRadius);
    // The pudding's drip is a circle like the other drips, although the pudding piece itself is a
    // box.
    topping->PuddingS =
        toppingPiece("PuddingS", "pieces/drip_pudding", Shape::Circle, n.dripFrame, n.dripRadius);

    if (scene.gameController) {
        scene.gameController->seedSpawner = seed;
        scene.gameController->toppingSpawner = topping;
    }
}

// Builds a pickup template, for coin and key alike; only name, icon, type and flyingKey differ.
// flyingKey is null for the coin, so code that uses item->key must allow for that.
Node* MakeBonus(GameScene& scene, const json& b, const char* name, const char* icon, TypeBonus type,
                Node* flyingKey, const Sorting& sort) {
    engine::Scene& s = scene.engine.scene();
    Node& n = s.CreateNode(name, scene.templates);
    n.SetTag("Bonus");
    auto* item = n.AddComponent<BonusItem>();
    item->type = type;
    // The cast drops any fraction, so 25.9 becomes 25. The key pickup gets this coin value too.
    item->value = static_cast<int32_t>(Num(b, "coinValue", 25));
    item->key = flyingKey;
    // A trigger reports contact without pushing anything, so a bonus doesn't deflect what passes
    // through it. The default radius of 0.37 stays just inside the bubble, which is 0.8 across.
    n.AddComponent<physics::CircleCollider>(
        physics::CircleColliderDef{.radius = Num(b, "colliderRadius", 0.37f), .isTrigger = true});
    const float bubble = Num(b, "bubble", 0.8f), size = Num(b, "icon", 0.48f);
    // Order 1 against the icon's 0 draws the bubble over the icon, so the icon looks enclosed.
    AddSprite(n, "bonus/bubble", {bubble, bubble}, sort.bonuses, 1);
    Node& art = s.CreateNode("Icon", &n);
    AddSprite(art, icon, {size, size}, sort.bonuses, 0);
    return &n;
}

void BuildBonuses(GameScene& scene, const json& data, const Sorting& sort) {
    engine::Scene& s = scene.engine.scene();
    const json& b = Section(data, "bonuses");
    // Made before the pickups because KeyBonus stores its address. Order 5 draws it over the
    // bubbles and icons on the same layer.
    Node& key = s.CreateNode("FlyingKey", scene.templates);
    key.AddComponent<PlainPoolItem>();
    const float keySize = Num(b, "flyingKey", 0.5f);
    AddSprite(key, "bonus/key", {keySize, keySize}, sort.bonuses, 5);

    Node* coin = MakeBonus(scene, b, "CoinBonus", "bonus/coin", TypeBonus::coin, nullptr, sort);
    Node* keyBonus = MakeBonus(scene, b, "KeyBonus", "bonus/key", TypeBonus::key, &key, sort);
    if (scene.gamePlay) {
        scene.gamePlay->coinBonus = coin;
        scene.gamePlay->keyBonus = keyBonus;
    }
}

/// The cover over the hand-over to the next level: it comes on opaque, so the reset of the cup
/// and the preview never shows, then fades to reveal the new level and hides itself.
void BuildShield(GameScene& scene) {
    // Without the top UI layer no shield is made and scene.ui->shield is left as it was.
    if (!scene.uiTop) return;
    engine::Scene& s = scene.engine.scene();
    Node& n = engine::ui::CreateElement(s, "Shield", scene.uiTop, engine::ui::RectDef::Stretch());
    n.AddComponent<engine::ui::Image>(
        engine::ui::ImageDef{.color = engine::Color::FromHex("#FFF4E6")});
    auto* anim = n.AddComponent<engine::clips::Animation>();
    engine::clips::Clip show("ShieldShow");
    // Alpha holds at 1 for the first 0.15 s, which is the time the reset has to stay covered, then
    // falls to 0 at 0.5 s. The OnHide event sits at that same end; if the fade is made longer,
    // move the event with it or the cover vanishes half-faded.
    show.Alpha().Key(0, 1).Key(0.15f, 1).Key(0.5f, 0, engine::tween::Ease::OutQuad);
    show.Event(0.5f, "OnHide");
    anim->AddClip(std::move(show));
    // Switching the node on is what starts the clip, so whoever shows the shield only has to
    // activate it.
    anim->SetPlayOnEnable("ShieldShow");
    auto* shield = n.AddComponent<Shield>();
    // Reward coins still flying would show over it.
    shield->onCover = [] {
        // Looked up when the cover comes on, not while building, since EffectTween may be absent
        // at either time.
        if (EffectTween::Ins) EffectTween::Ins->EndCoinFlights();
    };
    // Left hidden until a level change needs it; nothing of the cover shows at the start.
    n.SetActive(false);
    if (scene.ui) scene.ui->shield = shield;
}

// Layers pass through Num as floats and are cut to whole numbers, so 30.7 becomes 30.
Sorting ReadSorting(const json& data) {
    const json& j = Section(data, "sorting");
    Sorting s;
    s.cupBack = static_cast<int>(Num(j, "cupBack", static_cast<float>(s.cupBack)));
    s.pieces = static_cast<int>(Num(j, "pieces", static_cast<float>(s.pieces)));
    s.cupFront = static_cast<int>(Num(j, "cupFront", static_cast<float>(s.cupFront)));
    s.lid = static_cast<int>(Num(j, "lid", static_cast<float>(s.lid)));
    s.scanBar = static_cast<int>(Num(j, "scanBar", static_cast<float>(s.scanBar)));
    s.pipe = static_cast<int>(Num(j, "pipe", static_cast<float>(s.pipe)));
    s.bonuses = static_cast<int>(Num(j, "bonuses", static_cast<float>(s.bonuses)));
    return s;
}

}  // namespace

// Runs after the anchors are placed and after BuildLiquid: the cup hands its inside to the liquid
// spawner, and the stand and gob->miniGob use the first preview cup. Those uses are guarded by
// null and empty checks, so a wrong order raises no error and only leaves fallbacks or unset
// links. The numbers are copied out of data as the parts are built, so data may die on return.
void BuildPlayWorld(GameScene& scene) {
    const json data = LoadSceneData(scene.engine.log());
    const Sorting sort = ReadSorting(data);

    // Seeds that have touched the drink pass through its drops and sink.
    const int liquidLayer = static_cast<int>(Num(Section(data, "liquid"), "physicsLayer", 4));
    const int soakedLayer = static_cast<int>(Num(Section(data, "pieces"), "liquidLayer", 8));
    // Switches off this one pair of layers; other collisions stay as they are. BuildLiquid puts
    // the drops on settings.physicsLayer, so liquidLayer has to be that same number for the seeds
    // to pass through them.
    scene.engine.physics().SetLayerCollision(soakedLayer, liquidLayer, false);

    // The machine belongs to the play background: the result screens show the cup without it.
    Node* machine = scene.world;
    // Without a controller or a first background the machine's parts hang from the world instead.
    // Only the plane and the pump use this parent; the cup, scan bar and stand are made under the
    // world.
    if (scene.gameController && scene.gameController->bgSwitch[0])
        machine = scene.gameController->bgSwitch[0];
    BuildPlane(scene, machine, data);
    // The cup comes before the stand, because gob->table needs the controller that BuildCup
    // returns.
    GobController* gob = BuildCup(scene, data, sort);
    Node& table = BuildStand(scene, data, sort);
    gob->table = &table;
    if (scene.gamePlay && !scene.gamePlay->listMiniGob.empty() && scene.gamePlay->listMiniGob[0])
        gob->miniGob = &scene.gamePlay->listMiniGob[0]->node();
    BuildPipe(scene, machine, data, sort);
    BuildSpawners(scene, data, sort);
    BuildBonuses(scene, data, sort);
    BuildShield(scene);
    // This link gives the game controller its way to the cup, once the cup's own table and preview
    // links are set.
    if (scene.gameController) scene.gameController->GobGroup = gob;
}
