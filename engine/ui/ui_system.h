#pragma once
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/art_ask.h"
#include "engine/render/types.h"
#include "engine/ui/layout.h"

namespace engine {
class Engine;
class Node;
namespace input {
class Input;
}
namespace render {
class RenderContext;
class Renderer;
}  // namespace render
namespace ui {

class Button;
class Canvas;
class Graphic;
class ScrollView;

/// A button the player can press right now, for the control channel and tests.
struct ButtonInfo {
    std::string id;
    /// Its visible part in window pixels (origin top-left, y down).
    render::RectF rect;
    /// A window-pixel point where a press reaches this button: the centre when that is not
    /// covered, else the first uncovered point of a 5 × 5 grid over it.
    Vec2 tapPoint;
    Button* button = nullptr;
};

/// The UI's registry and input routing. Canvases register while enabled. Each frame the frame
/// loop hands it the pointer events first (ProcessInput), before any Update sees them; the
/// renderer's overlay hook draws every canvas over the world.
class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    /// Enabled canvases, bottom first.
    std::vector<Canvas*> canvases() const;

    /// Called for every press that reaches an interactable button, after its onPointerDown
    /// (the game's click).
    std::function<void(Button&)> onButtonPress;

    /// Routes this frame's pointer events to buttons and scroll views, and tells `input` which
    /// presses landed on the UI (Input::pointerOverUi), so world taps can ignore them.
    void ProcessInput(input::Input& input);

    /// Lays out every canvas for this moment (the queries below do it themselves).
    void Layout();
    /// Canvases from this sort order up draw in a renderer overlay of this order, so over every
    /// lower overlay (pictures drawn over the interface, such as flying coins): for what covers
    /// the whole game, such as a full-screen ad.
    static constexpr int kTopCanvasOrder = 1000;

    /// Draws every canvas, bottom first (the renderer's overlay calls it): those under
    /// kTopCanvasOrder, or with `top` those from it up.
    void Draw(render::RenderContext& ctx, bool top = false);
    /// Adds the art the graphics under `root` would ask for if drawn now: only those shown, or
    /// with `hidden` those not shown too, laid out as they would be if shown as they stand.
    void AskArt(Node& root, bool hidden, render::ArtAsks& out);

    /// Every shown, interactable button with an id that is not fully covered, in a stable order
    /// (canvas order, then tree order).
    std::vector<ButtonInfo> Buttons();
    /// The first shown button with this id (covered or not), or null.
    Button* ButtonById(const std::string& id);
    /// The topmost raycast-target graphic under the window-pixel point, or null.
    Graphic* HitTest(float x, float y);
    /// The button a press at the point would reach (interactable or not), or null.
    Button* ButtonAt(float x, float y);
    /// Whether a press at the point lands on the UI.
    bool IsOverUi(float x, float y) { return HitTest(x, y) != nullptr; }

    /// The art's own size in pixels (SVG intrinsic size), with or without a renderer.
    Vec2 ArtSize(const std::string& name);
    /// Where art is read for sizes when there is no renderer (default: the render texture
    /// cache's default root).
    void SetAssetRoot(std::string root) {
        assetRoot_ = std::move(root);
        artSizes_.clear();
    }

    /// A button or scroll view going away mid-press.
    void Forget(Button* button);
    void Forget(ScrollView* scroll);

private:
    /// How a held or disabled button's subtree is drawn: a window-pixel map applied after its
    /// frames, a brightness and an opacity.
    struct Look {
        Affine press;
        float shade = 1;
        float alpha = 1;
    };
    struct Item {
        Node* node;
        Graphic* graphic;
        Frame frame;
        render::RectF clip;
        bool clipped;
        Look look;
    };
    struct ButtonItem {
        Button* button;
        Frame frame;
        render::RectF clip;
    };
    struct Press {
        Button* button = nullptr;
        ScrollView* scroll = nullptr;
        Vec2 downAt, lastAt;
        bool dragging = false;
        bool clickable = true;
    };

    void Walk(Node& node, const Frame& frame, const render::RectF& clip, bool clipped, Look look);
    /// Every graphic under `node`, shown or not, asked for its art.
    void AskWalk(Node& node, const Frame& frame, render::ArtAsks& out);
    const Item* HitItem(Vec2 p) const;
    Button* ButtonFor(const Item& item) const;
    ScrollView* ScrollFor(const Item& item) const;
    void EnsureOverlay();
    void PointerDown(input::Input& input, int id, Vec2 p);
    void PointerMove(int id, Vec2 p);
    void PointerUp(int id, Vec2 p);
    void Release(Press& press);

    Engine& engine_;
    std::vector<Canvas*> canvases_;  // in the order they were enabled
    std::vector<Item> items_;
    /// The first item of a canvas from kTopCanvasOrder up.
    size_t firstTopItem_ = 0;
    std::vector<ButtonItem> buttons_;
    std::map<int, Press> presses_;
    std::unordered_map<std::string, Vec2> artSizes_;
    std::string assetRoot_;
    render::Renderer* overlayOn_ = nullptr;
    float canvasScale_ = 1;
};

}  // namespace ui
}  // namespace engine
