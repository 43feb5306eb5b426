// Pours the liquid into a stand-in cup, headless, and writes screenshots of it: a red pour
// settling, red poured on blue, the body fading to the mix after the census, and a preview cup
// with pearls. Prints how the poured liquid sits (fill height, drops outside, settled speed), the
// numbers the drop radius and the cup size are tuned by.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "game/levels/game_controller.h"
#include "game/levels/game_play.h"
#include "game/levels/item.h"
#include "game/levels/mini_gob.h"
#include "game/scene/game_scene.h"
#include "game/simulation/liquid/fluxel_spawner.h"
#include "game/simulation/liquid/metaball_particle.h"
#include "game/simulation/poolers.h"

using engine::Node;
using engine::Vec2;
using engine::Vec3;
namespace physics = engine::physics;
namespace render = engine::render;

namespace {

constexpr float kFrame = 1.0f / 60;

// The stand-in cup: the cup art (400x560) drawn 2.2 units wide, placed where the mock has it.
constexpr float kArtPx = 400.0f / 2.2f;
constexpr Vec3 kCupAt{0, -1.56f, 0};
// The cup's rim is at y -1.56 + 280 / kArtPx = -0.02, so the drops start about 0.6 units above it
// and a little left of the middle.
constexpr Vec3 kPourAt{-0.26f, 0.57f, 0};
// Turns a pixel of the cup art, counted from its top-left corner with y down, into units from the
// art's centre with y up. CupArt(60, 0) gives (-140 / 181.8, 280 / 181.8), about (-0.77, 1.54).
Vec2 CupArt(float x, float y) {
    return {(x - 200) / kArtPx, (280 - y) / kArtPx};
}

// A negative friction or damping keeps the drop's own value; wallFriction has no such case and is
// applied as given.
struct Tuning {
    float friction, wallFriction, damping;
    uint32_t seed;
};

// One self-contained run: the constructor builds the scene, Pour and Frames advance it, Shot and
// Report read it. The engine is declared before the scene because the scene is constructed from it
// and must be destroyed first.
struct Demo {
    engine::Engine engine;
    float wallFriction = 0.05f;
    GameScene scene{engine};
    Fluxel::Fluxel_Spawner* spawner = nullptr;

    Demo(int width, int height, const Tuning& tuning) : engine(Config(width, height, tuning.seed)) {
        engine::Scene& s = engine.scene();
        scene.managers = &s.CreateNode("Managers");
        scene.templates = &s.CreateNode("Templates");
        scene.templates->SetActive(false);
        scene.world = &s.CreateNode("World");
        scene.poolers = s.CreateNode("Poolers", scene.managers).AddComponent<Poolers>();
        // Awake only (they set their instance and the screen ratio): no level flow runs here.
        scene.gameController =
            s.CreateNode("GameController", scene.managers).AddComponent<GameController>();
        scene.gameController->SetEnabled(false);
        scene.gamePlay = s.CreateNode("GamePlay", scene.managers).AddComponent<GamePlay>();
        scene.gamePlay->SetEnabled(false);
        scene.gameController->gamePlay = scene.gamePlay;
        // Needs the nodes and the controller set above; the spawner is read from the controller
        // only after this call.
        BuildLiquid(scene);
        spawner = scene.gameController->fluxel_Spawner;
        spawner->node().SetPosition(kPourAt);
        // Only the drop object at index 0 is overridden, and before the first pour.
        Node* drop = spawner->WaterDropsObjects[0];
        if (tuning.friction >= 0)
            drop->GetComponent<physics::CircleCollider>()->SetFriction(tuning.friction);
        if (tuning.damping >= 0)
            drop->GetComponent<physics::Body>()->SetLinearDamping(tuning.damping);
        // Must come before BuildCup, which copies this value into the wall material.
        wallFriction = tuning.wallFriction;
        BuildCup(s);
        // One frame runs before SCALE_SIZE_SCREEN is read, and before any drop is poured at the
        // size taken from it.
        engine.RunFrame(kFrame);
        spawner->size = GameController::Ins->SCALE_SIZE_SCREEN.x;
    }

    static engine::EngineConfig Config(int width, int height, uint32_t seed) {
        engine::EngineConfig c;
        c.seed = seed;
        c.headless = true;
        c.width = width;
        c.height = height;
        c.withAudio = false;
        return c;
    }

    // Back, body and shine share one size and centre, so the wall points taken from the art's
    // pixels line up with the picture.
    void BuildCup(engine::Scene& s) {
        s.CreateNode("Background", scene.world)
            .AddComponent<render::Sprite>(render::SpriteDef{
                .art = "scene/background_play", .size = {10.0f * 9 / 16 * 1.01f, 10.1f}});
        Node& cup = s.CreateNode("Gob", scene.world);
        cup.SetPosition(kCupAt);
        // Kinematic, so neither gravity nor the weight of the drops moves the cup.
        cup.AddComponent<physics::Body>(physics::BodyDef{.type = physics::BodyType::Kinematic});
        const Vec2 size{2.2f, 560 / kArtPx};
        auto art = [&](const char* name, int layer) {
            Node& n = s.CreateNode(name, &cup);
            n.AddComponent<render::Sprite>(
                render::SpriteDef{.art = name, .size = size, .sortingLayer = layer});
        };
        art("cups/cup_back", 10);
        art("cups/cup_00", 30);
        art("cups/cup_shine", 30);
        // Inner walls with the art's rounded bottom corners.
        Node& walls = s.CreateNode("Walls", &cup);
        // An open chain: the first and last points are not joined, which leaves the mouth free for
        // the pour. The inside narrows from 280 art pixels at the rim (1.54 units) to 220 at the
        // floor, art y 520.
        walls.AddComponent<physics::EdgeCollider>(physics::EdgeColliderDef{
            .points = {CupArt(60, 0), CupArt(60, 40), CupArt(79.6f, 510), CupArt(82, 517),
                       CupArt(90, 520), CupArt(310, 520), CupArt(318, 517), CupArt(320.4f, 510),
                       CupArt(340, 40), CupArt(340, 0)},
            .material = {.friction = wallFriction}});
        // A wide floor for drops that miss the cup; its top is at -4.8 + 0.2 = -4.6, well below
        // the cup's inner floor at about -2.88.
        Node& plane = s.CreateNode("Plane", scene.world);
        plane.SetTag("Plane");
        plane.SetPosition({0, -4.8f, 0});
        plane.AddComponent<physics::BoxCollider>(physics::BoxColliderDef{.size = {20, 0.4f}});
    }

    void Frames(float seconds) {
        // Rounded rather than truncated, because kFrame is not exact in binary and a quotient just
        // under a whole number would lose a frame; 0.3 s gives 18 frames.
        const int n = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }

    /// Pours with pumping on until `count` more drops are live (or `limit` seconds pass).
    void Pour(void (Fluxel::Fluxel_Spawner::*spawn)(), int count, float limit = 30) {
        // Counted from what is already live, so a second pour adds its own drops on top of the
        // first.
        const int goal = spawner->LiveCount() + count;
        GameController::Ins->isPumping = true;
        (spawner->*spawn)();
        // The limit is simulated time, not wall time: 30 s is about 1800 frames. It ends the loop
        // if the live count never reaches the goal.
        for (float t = 0; t < limit && spawner->LiveCount() < goal; t += kFrame)
            engine.RunFrame(kFrame);
        // Reached on the goal and on the limit alike, so frames run after a pour do not start with
        // pumping still on.
        GameController::Ins->isPumping = false;
        spawner->Break();
    }

    // The outcome is printed as well as returned; main goes on with the next step either way.
    bool Shot(const std::string& dir, const std::string& name) {
        const std::string path = dir + "/" + name;
        const bool ok = engine.renderer()->Screenshot(path);
        std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
        return ok;
    }

    // Measures the active drops in two passes, first fill height and speed, then the shape of the
    // surface by columns, and prints both. It only reads the scene, so it can be called between
    // any two stretches of frames.
    void Report(const char* label) {
        // The inner floor is at art y 520, 240 pixels below the art's centre, and the full height
        // runs from there up to art y 40: 480 / kArtPx = 2.64 units.
        const float bottom = kCupAt.y - 240 / kArtPx;
        const float height = 480 / kArtPx;
        int inside = 0, outside = 0, live = 0;
        float top = bottom, fastest = 0;
        std::vector<float> ys;
        for (MetaballParticleClass* d : spawner->particles()) {
            if (!d->Active()) continue;
            ++live;
            const Vec3 p = d->node().position();
            // Looser than the real walls: the half width of 0.85 exceeds the 0.77 at the rim, and
            // a drop up to 0.3 above the full height still counts as in the cup.
            const bool in = p.y > bottom - 0.05f && p.y < bottom + height + 0.3f &&
                            std::fabs(p.x - kCupAt.x) < 0.85f;
            (in ? inside : outside) += 1;
            if (in) ys.push_back(p.y);
            // Covers drops outside the cup too, so one still falling shows up as the fastest.
            fastest = std::max(fastest, d->rb->velocity().Length());
        }
        std::sort(ys.begin(), ys.end());
        // The surface: the mean of the highest tenth, plus a drop radius.
        float surface = bottom;
        if (!ys.empty()) {
            // At least one drop, so fewer than ten still give a surface; 70 drops average the top
            // 7. The mean keeps a single splashed drop from setting the fill height. With the mean
            // 1.22 above the floor and size 1, the fill is (1.22 + 0.1) / 2.64 = 50%.
            const size_t k = std::max<size_t>(1, ys.size() / 10);
            float sum = 0;
            for (size_t i = ys.size() - k; i < ys.size(); ++i) sum += ys[i];
            surface = sum / static_cast<float>(k) + 0.1f * spawner->size;
            top = ys.back();
        }
        // Surface tilt: the highest drop in each of seven columns across the cup.
        float colTop[7];
        // A value far below any drop marks an empty column; the tests against -1e8 below leave
        // such columns out.
        for (float& c : colTop) c = -1e9f;
        for (MetaballParticleClass* d : spawner->particles()) {
            if (!d->Active()) continue;
            const Vec3 p = d->node().position();
            // Columns are 0.2 wide and start 0.7 left of the cup's centre: a drop 0.15 to the
            // right gives 0.85 / 0.2 = 4.25, column 4.
            const int col = static_cast<int>((p.x - kCupAt.x + 0.7f) / 0.2f);
            if (col >= 0 && col < 7) colTop[col] = std::max(colTop[col], p.y);
        }
        float lo = 1e9f, hi = -1e9f;
        for (float c : colTop)
            if (c > -1e8f) lo = std::min(lo, c), hi = std::max(hi, c);
        // A column standing against the glass: the wall columns above the middle ones.
        std::vector<float> middle;
        // Columns 0 and 6 touch the glass, so only 1 to 5 count as the middle.
        for (int c = 1; c < 6; ++c)
            if (colTop[c] > -1e8f) middle.push_back(colTop[c]);
        std::sort(middle.begin(), middle.end());
        // The median, so one high drop in the middle does not shift the level the walls are
        // compared with; for an even count it is the upper of the two central values.
        const float mid = middle.empty() ? 0 : middle[middle.size() / 2];
        const float wallExcess = std::max(colTop[0], colTop[6]) - mid;
        std::printf("%-22s wall column %.2f m above the middle\n", label, wallExcess);
        std::printf(
            "%-22s live %3d in cup %3d outside %3d fill %.0f%% (top drop %.2f) "
            "surface spread %.2f m fastest %.3f m/s\n",
            label, live, inside, outside, 100 * (surface - bottom) / height, top - bottom, hi - lo,
            fastest);
    }
};

// The three targets add up to 100 percent. The list from NewItemList must have at least six
// entries, and isUsed is derived from the target so that the two agree.
std::vector<Item> PearlRecipe() {
    std::vector<Item> recipe = NewItemList();
    recipe[0].targetPercent = 30;  // red
    recipe[2].targetPercent = 50;  // blue
    recipe[5].targetPercent = 20;  // pink pearls
    for (auto& i : recipe) i.isUsed = i.targetPercent != 0;
    return recipe;
}

}  // namespace

// Each scenario builds its own Demo inside its block, so it starts from an empty cup with the same
// seed, and the previous engine is gone before the next one starts. A scenario name that matches
// none of the blocks runs nothing.
int main(int argc, char** argv) {
    CLI::App app{"Pour the liquid headless and write screenshots"};
    std::string outDir = "/work/shots/liquid";
    int width = 1080, height = 1920;
    int drops = 70;
    std::string scenario = "all";
    float friction = -1, wallFriction = 0.05f, damping = -1;
    uint32_t seed = 1;
    app.add_option("--out", outDir, "Folder for the PNGs (created if missing)");
    app.add_option("--width", width, "Screen width, pixels");
    app.add_option("--height", height, "Screen height, pixels");
    app.add_option("--drops", drops, "Drops of the single-colour pour (70: a 100% target)");
    app.add_option("--scenario", scenario, "all, red, mix or preview");
    app.add_option("--friction", friction, "Override the drop friction");
    app.add_option("--wall-friction", wallFriction, "Friction of the stand-in cup");
    app.add_option("--damping", damping, "Override the drop linear damping");
    app.add_option("--seed", seed, "Random seed of the run");
    // Returns from main on --help or a bad option, before any folder is made; the tuning is
    // gathered after it so that it holds the parsed values.
    CLI11_PARSE(app, argc, argv);
    Tuning tuning{friction, wallFriction, damping, seed};
    std::filesystem::create_directories(outDir);

    if (scenario == "all" || scenario == "red") {
        Demo demo(width, height, tuning);
        // The pour is split so that a picture can be taken halfway; the second part takes the
        // remainder, so 71 drops become 35 and 36.
        demo.Pour(&Fluxel::Fluxel_Spawner::SpawnRedWater, drops / 2);
        demo.Shot(outDir, "demo_red_pouring.png");
        demo.Pour(&Fluxel::Fluxel_Spawner::SpawnRedWater, drops - drops / 2);
        demo.Frames(1);
        demo.Report("red, 1 s after pour");
        // The waits add up: 1 + 2 = 3 s after the pour here, and 5 more make the 8 s of the last
        // report.
        demo.Frames(2);
        demo.Report("red, 3 s after pour");
        demo.Shot(outDir, "demo_red_settled.png");
        demo.Frames(5);
        demo.Report("red, 8 s after pour");
    }
    if (scenario == "all" || scenario == "mix") {
        Demo demo(width, height, tuning);
        demo.Pour(&Fluxel::Fluxel_Spawner::SpawnBlueWater, drops / 2);
        // Lets the blue settle before the red lands on it.
        demo.Frames(1.5f);
        demo.Pour(&Fluxel::Fluxel_Spawner::SpawnRedWater, drops - drops / 2);
        demo.Frames(3);
        demo.Report("red on blue");
        demo.Shot(outDir, "demo_red_on_blue.png");
        // The totals printed next are read after this call, and the times in the picture names
        // count from it: 0.3, then 0.3 + 0.7 = 1, then 5 s.
        demo.spawner->GetTotalColor();
        std::printf("census: red %d yellow %d blue %d\n", demo.spawner->totalR,
                    demo.spawner->totalY, demo.spawner->totalB);
        demo.Frames(0.3f);
        demo.Shot(outDir, "demo_mix_after_0.3s.png");
        demo.Frames(0.7f);
        demo.Shot(outDir, "demo_mix_after_1s.png");
        demo.Frames(4);
        demo.Shot(outDir, "demo_mix_after_5s.png");
    }
    if (scenario == "all" || scenario == "preview") {
        Demo demo(width, height, tuning);
        // Nothing is poured here: the preview cup is filled straight from the recipe and then gets
        // 3 s of frames before it is counted and drawn.
        demo.scene.gamePlay->listMiniGob[0]->Show(PearlRecipe());
        demo.Frames(3);
        std::printf("preview pieces shown: %d\n",
                    demo.scene.gamePlay->listMiniGob[0]->ShownPieces());
        demo.Shot(outDir, "demo_preview_pearls.png");
    }
    return 0;
}
