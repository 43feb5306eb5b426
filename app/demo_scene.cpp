#include "app/demo_scene.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/state_registry.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text.h"

namespace app {
namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using engine::Vec3;
namespace physics = engine::physics;
namespace render = engine::render;
namespace ui = engine::ui;

// The demo's numbers, together. World units are metres; the view is 10 m tall around (0, 0).
constexpr Vec3 kCupAt{0, -1.2f, 0};
/// The cup art is 400 × 560 px; drawn 2.8 m wide, so 0.007 m per art pixel.
constexpr float kCupWidth = 2.8f;
constexpr float kCupMetresPerPixel = kCupWidth / 400;
constexpr float kPearlRadius = 0.16f;  // metres
/// The pearl art is a disc of radius 27 px in a 64 px square.
constexpr float kPearlSpriteSize = kPearlRadius * 64 / 27;
constexpr int kFirstDrop = 20;
constexpr int kDropPerClick = 10;
constexpr int kMaxPearls = 60;          // older pearls are dropped again from the top
constexpr float kDropInterval = 0.06f;  // seconds between two pearls
constexpr float kDropHeight = 2.2f;     // world y the pearls start from, metres
constexpr float kPulseScale = 1.2f;
constexpr float kPulseSeconds = 0.6f;
const char* const kPearlArt[] = {"pieces/pearl_white", "pieces/pearl_black", "pieces/pearl_pink",
                                 "pieces/pearl_red"};
const Color kBrown = Color::FromHex("#5A3E36");
const Color kCoral = Color::FromHex("#FF7A59");

// A cup art point (pixels from its top-left) in the cup node's own space (metres, y up).
Vec2 CupPoint(float px, float py) {
    return {(px - 200) * kCupMetresPerPixel, (280 - py) * kCupMetresPerPixel};
}

// Art that is missing falls back to something plain instead of the magenta stand-in.
bool HasArt(engine::Engine& engine, const std::string& name) {
    if (auto* r = engine.renderer()) return r->textures().Has(name);
    const std::string base = render::TextureCache::DefaultAssetRoot() + "/art/" + name;
    return std::filesystem::exists(base + ".svg") || std::filesystem::exists(base + ".png");
}

// Drops pearls into the cup, a few at a time so they pour rather than appear as a block.
class DemoDropper : public engine::Behaviour<DemoDropper> {
public:
    int drops = 0;
    std::vector<Node*> pearls;

    void Start() override { Drop(kFirstDrop); }

    void Drop(int count) { StartRoutine(DropSome(count)); }

    void Click() {
        drops += 1;
        Drop(kDropPerClick);
    }

    int InCup() const {
        int n = 0;
        const Vec2 topLeft = CupPoint(60, 40), bottomLeft = CupPoint(80, 520);
        for (Node* p : pearls) {
            if (!p->activeInHierarchy()) continue;
            const Vec3 at = p->position() - kCupAt;
            // Inside the trapezoid: below the rim, above the bottom, between the slanted walls.
            if (at.y > topLeft.y || at.y < bottomLeft.y - kPearlRadius) continue;
            const float t = (topLeft.y - at.y) / (topLeft.y - bottomLeft.y);
            const float halfWidth = -(topLeft.x + (bottomLeft.x - topLeft.x) * t);
            if (std::fabs(at.x) <= halfWidth) ++n;
        }
        return n;
    }

private:
    engine::Routine DropSome(int count) {
        for (int i = 0; i < count; ++i) {
            DropOne();
            co_await engine::WaitSeconds{kDropInterval};
        }
    }

    void DropOne() {
        auto& random = engine().random();
        const Vec3 at{random.Range(-0.7f, 0.7f), kDropHeight, 0};
        if (static_cast<int>(pearls.size()) >= kMaxPearls) {
            // Recycle the oldest: off, moved, on again (the body restarts at rest where it is).
            Node* p = pearls.front();
            pearls.erase(pearls.begin());
            p->SetActive(false);
            p->SetPosition(at);
            p->SetActive(true);
            pearls.push_back(p);
            return;
        }
        const char* art = kPearlArt[random.Range(0, 4)];
        Node& p = engine().scene().CreateNode("Pearl", &node());
        p.SetPosition(at);
        physics::BodyDef body;
        body.angularDamping = 0.5f;
        p.AddComponent<physics::Body>(body);
        physics::CircleColliderDef circle;
        circle.radius = kPearlRadius;
        circle.material.friction = 0.3f;
        circle.material.restitution = 0.2f;
        p.AddComponent<physics::CircleCollider>(circle);
        p.AddComponent<render::Sprite>(render::SpriteDef{
            .art = art, .size = {kPearlSpriteSize, kPearlSpriteSize}, .sortingOrder = 1});
        pearls.push_back(&p);
    }
};

// Keeps the counter text up to date.
class DemoCounter : public engine::Behaviour<DemoCounter> {
public:
    DemoDropper* dropper = nullptr;
    ui::Text* text = nullptr;
    void Update() override {
        text->SetText("Clicks: " + std::to_string(dropper->drops) +
                      "    In the cup: " + std::to_string(dropper->InCup()));
    }
};

void BuildCup(engine::Engine& engine, Node& world) {
    Node& cup = engine.scene().CreateNode("Cup", &world);
    cup.SetPosition(kCupAt);
    const Vec2 size{kCupWidth, 0};
    // Behind the pearls, the glass in front of them, the shine on top: the cup art's own order.
    if (HasArt(engine, "cups/cup_back"))
        engine.scene()
            .CreateNode("Back", &cup)
            .AddComponent<render::Sprite>(
                render::SpriteDef{.art = "cups/cup_back", .size = size, .sortingOrder = 0});
    if (HasArt(engine, "cups/cup_00"))
        engine.scene()
            .CreateNode("Glass", &cup)
            .AddComponent<render::Sprite>(
                render::SpriteDef{.art = "cups/cup_00", .size = size, .sortingOrder = 2});
    if (HasArt(engine, "cups/cup_shine"))
        engine.scene()
            .CreateNode("Shine", &cup)
            .AddComponent<render::Sprite>(
                render::SpriteDef{.art = "cups/cup_shine", .size = size, .sortingOrder = 3});
    // The inner walls and bottom of the art's trapezoid.
    physics::EdgeColliderDef walls;
    walls.points = {CupPoint(60, 40), CupPoint(80, 520), CupPoint(320, 520), CupPoint(340, 40)};
    cup.AddComponent<physics::EdgeCollider>(walls);
}

Node& BuildPulsingCoin(engine::Engine& engine, Node& world) {
    Node& coin = engine.scene().CreateNode("Coin", &world);
    coin.SetPosition({1.45f, 2.4f, 0});  // inside the narrowest view (4.6 m at 1080x2340)
    coin.AddComponent<render::Sprite>(
        render::SpriteDef{.art = HasArt(engine, "bonus/coin") ? "bonus/coin" : "ui/icon_coin_small",
                          .size = {0.9f, 0.9f},
                          .sortingOrder = 5});
    engine::tween::ScaleTo(coin, kPulseScale, kPulseSeconds)
        .SetEase(engine::tween::Ease::InOutSine)
        .SetLoops(-1, engine::tween::LoopType::Yoyo)
        .Play();
    return coin;
}

ui::Text* BuildHud(engine::Engine& engine, DemoDropper& dropper) {
    auto& scene = engine.scene();
    Node& canvas = scene.CreateNode("Canvas");
    canvas.AddComponent<ui::Canvas>();
    Node& safe = scene.CreateNode("Safe", &canvas);
    safe.AddComponent<ui::SafeArea>();

    Node& title = scene.CreateNode("Title", &safe);
    title.AddComponent<ui::RectTransform>(ui::RectDef::At({0.5f, 1}, {0, -130}, {1000, 110}));
    title.AddComponent<ui::Text>(
        ui::TextDef{.text = "Mixcup demo", .fontSize = 80, .bold = true, .color = kBrown});

    Node& counter = scene.CreateNode("Counter", &safe);
    counter.AddComponent<ui::RectTransform>(ui::RectDef::At({0.5f, 1}, {0, -240}, {1000, 70}));
    auto* text =
        counter.AddComponent<ui::Text>(ui::TextDef{.text = "", .fontSize = 44, .color = kBrown});

    Node& drop = scene.CreateNode("Drop", &safe);
    drop.AddComponent<ui::RectTransform>(ui::RectDef::At({0.5f, 0}, {0, 150}, {600, 170}));
    const bool art = HasArt(engine, "ui/button_primary");
    drop.AddComponent<ui::Image>(ui::ImageDef{.sprite = art ? "ui/button_primary" : "",
                                              .color = art ? Color::White() : kCoral,
                                              .border = {48, 48, 48, 48}});
    auto* button = drop.AddComponent<ui::Button>("demo.drop");
    button->onClick.AddListener([&dropper] { dropper.Click(); });
    Node& label = scene.CreateNode("Label", &drop);
    label.AddComponent<ui::RectTransform>(ui::RectDef::Stretch(0, 12, 0, 0));
    label.AddComponent<ui::Text>(ui::TextDef{.text = "Drop more", .fontSize = 60, .bold = true});
    return text;
}

}  // namespace

void BuildDemoScene(engine::Engine& engine, StateRegistry& state) {
    auto& scene = engine.scene();
    Node& world = scene.CreateNode("World");
    if (HasArt(engine, "scene/background_play"))
        scene.CreateNode("Background", &world)
            .AddComponent<render::Sprite>(render::SpriteDef{
                .art = "scene/background_play", .size = {12, 10.2f}, .sortingLayer = -1});
    BuildCup(engine, world);
    Node& coin = BuildPulsingCoin(engine, world);

    auto* dropper = scene.CreateNode("Pearls", &world).AddComponent<DemoDropper>();
    Node& hud = scene.CreateNode("DemoCounter");
    auto* counter = hud.AddComponent<DemoCounter>();
    counter->dropper = dropper;
    counter->text = BuildHud(engine, *dropper);

    state.Add("demo", [dropper, &coin](nlohmann::ordered_json& out) {
        auto round = [](float v) { return std::round(v * 1e4) / 1e4; };
        nlohmann::ordered_json first = nlohmann::ordered_json::array();
        for (size_t i = 0; i < dropper->pearls.size() && i < 5; ++i) {
            const Vec3 p = dropper->pearls[i]->position();
            first.push_back({round(p.x), round(p.y)});
        }
        out["demo"] = {{"drops", dropper->drops},
                       {"circles", dropper->pearls.size()},
                       {"inCup", dropper->InCup()},
                       {"pulse", round(coin.localScale().x)},
                       {"first", std::move(first)}};
    });
}

}  // namespace app
