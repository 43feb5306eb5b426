/*
 * Lays out the canvases into flat lists of graphics and buttons, then draws and hit-tests from
 * those lists. Layout walks each canvas from the lowest sort order up, parents before children, so
 * a later item covers an earlier one: Draw reads the list forwards and HitItem backwards. The
 * lists hold raw pointers into the scene, so the queries and each handled pointer event lay out
 * again before reading them. A press is kept per pointer id from its Down to its Up and may hold a
 * button, a scroll view or both.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"
#include "engine/render/svg_document.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/scroll_view.h"

namespace engine::ui {

namespace {

// A child's frame inside its parent's: by its RectTransform, or passed through.
Frame FrameOf(Node& child, const Frame& parent) {
    // Refreshed before the transform is read, so a change it makes to this node's placement counts
    // in the same layout.
    if (auto* sa = child.GetComponent<SafeArea>()) sa->Refresh();
    const Vec3 lp = child.localPosition(), ls = child.localScale();
    if (auto* rt = child.GetComponent<RectTransform>())
        return ChildFrame(parent, rt->def(), {lp.x, lp.y}, child.localRotation(), {ls.x, ls.y});
    return PassThroughFrame(parent, {lp.x, lp.y}, child.localRotation(), {ls.x, ls.y});
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {}

UiSystem::~UiSystem() {
    // Canvases, buttons and scroll views can outlive this system, so their pointers back to it are
    // cleared here.
    for (Canvas* c : canvases_) c->registeredWith_ = nullptr;
    for (auto& [id, press] : presses_) {
        if (press.button) press.button->pressedBy_ = nullptr;
        if (press.scroll) press.scroll->heldBy_ = nullptr;
    }
}

void UiSystem::Register(Canvas* canvas) {
    // A canvas registered twice is kept once; a second entry would lay out and draw its graphics
    // twice.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end())
        canvases_.push_back(canvas);
    EnsureOverlay();
}

void UiSystem::Unregister(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out = canvases_;
    // The sort is stable, so canvases with equal sort orders stay in the order they were enabled
    // and the later one draws on top.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    return out;
}

void UiSystem::EnsureOverlay() {
    render::Renderer* r = engine_.renderer();
    // Hooks go in once per renderer. Layout calls this too, so a renderer that appears after the
    // canvases registered still gets them.
    if (!r || r == overlayOn_) return;
    overlayOn_ = r;
    // The renderer dies before this system (and never draws after), so `this` outlives the hook.
    r->AddOverlay([this](render::RenderContext& ctx) { Draw(ctx); });
    r->AddOverlay([this](render::RenderContext& ctx) { Draw(ctx, true); }, kTopCanvasOrder);
}

// --- Layout --------------------------------------------------------------------------------

void UiSystem::Layout() {
    EnsureOverlay();
    items_.clear();
    buttons_.clear();
    int w = engine_.screenWidth(), h = engine_.screenHeight();
    canvasScale_ = CanvasScale(w);
    render::RectF screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
    firstTopItem_ = 0;
    bool top = false;
    for (Canvas* c : canvases()) {  // bottom first
        // The canvases come sorted, so the first one at the threshold splits the list: with orders
        // 0, 5 and 1000, the items of the first two lie before firstTopItem_. An inactive canvas
        // may mark the split too, as it adds no items.
        if (!top && c->sortOrder() >= kTopCanvasOrder) {
            top = true;
            firstTopItem_ = items_.size();
        }
        if (!c->isActiveAndEnabled()) continue;
        Walk(c->node(), CanvasFrame(w, h), screen, false, Look{});
    }
    // With no top canvas the split sits at the end, which leaves the top pass an empty range.
    if (!top) firstTopItem_ = items_.size();
}

void UiSystem::Walk(Node& node, const Frame& frame, const render::RectF& clip, bool clipped,
                    Look look) {
    if (!node.activeInHierarchy()) return;
    render::RectF childClip = clip;
    bool childClipped = clipped;
    // A held button draws pressed; its hit frames stay as laid out, so the release still lands.
    if (auto* b = node.GetComponent<Button>(); b && b->enabled()) {
        // Disabled is tested first, so a button disabled while held draws faded, not pressed. The
        // factors multiply, so those of nested buttons combine.
        if (!b->interactable()) {
            look.alpha *= b->disabledAlpha;
        } else if (b->isPressed()) {
            const Vec2 c = frame.toScreen.Apply(frame.rect.centre());
            const float k = b->pressedScale;
            // Scales about the button's centre, which stays put: with k = 0.9 and a centre at x =
            // 200 the shift is 20, so 200 maps to 180 + 20 = 200 and 100 maps to 110. The whole
            // subtree inherits the map, so label and icon shrink with the button.
            look.press = Affine{k, 0, 0, k, c.x * (1 - k), c.y * (1 - k)} * look.press;
            look.shade *= b->pressedShade;
        }
    }
    // Graphics on this node use the incoming `clip`; a scroll view here narrows only what its
    // children get, whatever the order of the components.
    for (auto& comp : node.components()) {
        if (!comp->enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(comp.get()))
            items_.push_back({&node, g, frame, clip, clipped, look});
        else if (auto* b = dynamic_cast<Button*>(comp.get()))
            buttons_.push_back({b, frame, clip});
        else if (auto* s = dynamic_cast<ScrollView*>(comp.get()); s && s->clip()) {
            // Intersecting with the outer clip keeps a scroll view inside another from showing
            // anything beyond the outer one.
            childClip = Intersect(clip, ScreenBounds(frame));
            childClipped = true;
        }
    }
    for (auto& child : node.children()) {
        if (!child->activeInHierarchy()) continue;
        if (child->GetComponent<Canvas>()) continue;  // a nested canvas draws on its own
        Walk(*child, FrameOf(*child, frame), childClip, childClipped, look);
    }
}

// Unlike Walk, this ignores whether nodes are active, though disabled components are still
// skipped. A nested canvas is entered, not skipped, and starts again from the full-screen frame.
void UiSystem::AskWalk(Node& node, const Frame& frame, render::ArtAsks& out) {
    for (auto& comp : node.components())
        if (comp->enabled())
            if (auto* g = dynamic_cast<Graphic*>(comp.get())) g->AskArt(frame, out);
    const Frame top = CanvasFrame(engine_.screenWidth(), engine_.screenHeight());
    for (auto& child : node.children())
        AskWalk(*child, child->GetComponent<Canvas>() ? top : FrameOf(*child, frame), out);
}

void UiSystem::AskArt(Node& root, bool hidden, render::ArtAsks& out) {
    if (!hidden) {
        Layout();
        for (const Item& item : items_)
            if (item.node == &root || root.IsAncestorOf(*item.node))
                item.graphic->AskArt(item.frame, out);
        return;
    }
    // The frame `root` would have: down from its canvas, or from the top for a canvas itself.
    std::vector<Node*> path;
    Node* n = &root;
    // Collects the nodes from `root` up to, but not including, the nearest canvas. For canvas > A
    // > root the path is {root, A}, so it is read in reverse below to build A's frame before
    // root's. A root that is a canvas leaves the path empty and keeps the canvas frame.
    for (; n && !n->GetComponent<Canvas>(); n = n->parent()) path.push_back(n);
    Frame frame = CanvasFrame(engine_.screenWidth(), engine_.screenHeight());
    if (!n) {
        // Above every canvas: each one under it from the top.
        const std::function<void(Node&)> canvases = [&](Node& under) {
            // The search goes no deeper once it finds a canvas, because AskWalk already covers the
            // canvases nested in it.
            for (auto& child : under.children()) {
                if (child->GetComponent<Canvas>())
                    AskWalk(*child, frame, out);
                else
                    canvases(*child);
            }
        };
        canvases(root);
        return;
    }
    for (auto it = path.rbegin(); it != path.rend(); ++it) frame = FrameOf(**it, frame);
    AskWalk(root, frame, out);
}

// --- Hit testing ---------------------------------------------------------------------------

namespace {
bool InClip(const render::RectF& c, Vec2 p) {
    return p.x >= c.x && p.x <= c.x + c.w && p.y >= c.y && p.y <= c.y + c.h;
}
}  // namespace

// Searches from the last drawn item back, so the topmost match wins. The returned pointer leads
// into items_ and is good only until the next Layout.
const UiSystem::Item* UiSystem::HitItem(Vec2 p) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->graphic->raycastTarget()) continue;
        // A graphic scrolled out of its viewport still has a frame there, but must not take
        // presses where it isn't drawn.
        if (it->clipped && !InClip(it->clip, p)) continue;
        if (FrameContains(it->frame, p)) return &*it;
    }
    return nullptr;
}

// Climbs from the graphic that was hit, so a press on a label or icon reaches the button around
// it. A disabled Button component is passed over and the climb goes on; the canvas node itself is
// checked before the climb stops.
Button* UiSystem::ButtonFor(const Item& item) const {
    for (Node* n = item.node; n; n = n->parent()) {
        if (auto* b = n->GetComponent<Button>(); b && b->enabled()) return b;
        if (n->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

// The nearest enabled scroll view wins, so of two nested ones the inner takes the drag.
ScrollView* UiSystem::ScrollFor(const Item& item) const {
    for (Node* n = item.node; n; n = n->parent()) {
        if (auto* s = n->GetComponent<ScrollView>(); s && s->enabled()) return s;
        if (n->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

Graphic* UiSystem::HitTest(float x, float y) {
    Layout();
    const Item* hit = HitItem({x, y});
    return hit ? hit->graphic : nullptr;
}

Button* UiSystem::ButtonAt(float x, float y) {
    Layout();
    const Item* hit = HitItem({x, y});
    return hit ? ButtonFor(*hit) : nullptr;
}

std::vector<ButtonInfo> UiSystem::Buttons() {
    Layout();
    std::vector<ButtonInfo> out;
    for (const ButtonItem& bi : buttons_) {
        Button* b = bi.button;
        if (!b->interactable() || b->id().empty()) continue;
        // The clip starts as the screen, so this also cuts off parts that lie outside the window.
        // A button with nothing left is dropped.
        render::RectF rect = Intersect(ScreenBounds(bi.frame), bi.clip);
        if (rect.w <= 0 || rect.h <= 0) continue;
        // Compares buttons, not graphics: a hit on the button's own label counts, while a panel or
        // another button on top does not.
        auto reaches = [&](Vec2 p) {
            const Item* hit = HitItem(p);
            return hit && ButtonFor(*hit) == b;
        };
        // The centre goes first, then the grid row by row. For a rect at x = 100 and 200 wide the
        // columns fall at 120, 160, 200, 240 and 280. If no sample reaches the button, it is left
        // out of the result.
        std::vector<Vec2> samples{{rect.x + rect.w / 2, rect.y + rect.h / 2}};
        for (float fy : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
            for (float fx : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
                samples.push_back({rect.x + rect.w * fx, rect.y + rect.h * fy});
        for (Vec2 p : samples) {
            if (!reaches(p)) continue;
            out.push_back({b->id(), rect, p, b});
            break;
        }
    }
    return out;
}

// Buttons that aren't interactable can match too, since Walk lists them whatever that state is.
Button* UiSystem::ButtonById(const std::string& id) {
    Layout();
    for (const ButtonItem& bi : buttons_)
        if (bi.button->id() == id) return bi.button;
    return nullptr;
}

// --- Input ---------------------------------------------------------------------------------

void UiSystem::ProcessInput(input::Input& input) {
    // A copy: a listener may feed input (it then waits for the next frame, but the list of an
    // input used outside the frame loop would grow under us).
    std::vector<input::PointerEvent> events = input.pointerEvents();
    if (events.empty()) return;
    for (const auto& e : events) {
        // Hovering moves touch nothing.
        if (e.phase == input::PointerPhase::Move && !presses_.count(e.id)) continue;
        // Each event sees the UI as the listeners before it left it (a click may open a popup).
        Layout();
        switch (e.phase) {
            case input::PointerPhase::Down:
                PointerDown(input, e.id, e.position);
                break;
            case input::PointerPhase::Move:
                PointerMove(e.id, e.position);
                break;
            case input::PointerPhase::Up:
                PointerUp(e.id, e.position);
                break;
        }
    }
}

void UiSystem::PointerDown(input::Input& input, int id, Vec2 p) {
    // A second Down for an id still held means its Up never came. The old press is ended first:
    // its button gets onPointerUp but no click, and the UI is laid out again because the listeners
    // may have changed it.
    if (auto it = presses_.find(id); it != presses_.end()) {
        Press stale = it->second;
        presses_.erase(it);
        Release(stale);
        if (stale.button) stale.button->onPointerUp.Invoke();
        Layout();
    }
    const Item* hit = HitItem(p);
    // Reported for misses as well, so `input` gets an answer for each Down.
    input.SetPointerOverUi(id, hit != nullptr);
    if (!hit) return;
    Press press;
    press.downAt = press.lastAt = p;
    Button* b = ButtonFor(*hit);
    // A button that isn't interactable gets no press, yet a drag begun on it can still move the
    // scroll view around it.
    if (b && b->interactable()) press.button = b;
    press.scroll = ScrollFor(*hit);
    if (!press.button && !press.scroll) return;  // a panel: the press just stops here
    if (press.button) press.button->pressedBy_ = this;
    if (press.scroll) press.scroll->heldBy_ = this;
    presses_[id] = press;
    if (press.button) {
        Button& b = *press.button;
        b.onPointerDown.Invoke();
        if (onButtonPress) onButtonPress(b);
    }
}

void UiSystem::PointerMove(int id, Vec2 p) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    Press& press = it->second;
    ScrollView* s = press.scroll;
    // Without a scroll view a press never turns into a drag; it may wander off the button and back
    // and still click.
    if (!s) return;
    if (!press.dragging) {
        Vec2 d = p - press.downAt;
        // The threshold is in reference pixels: 12 at a canvas scale of 1.5 means more than 18
        // window pixels. Movement along an axis that isn't enabled never counts.
        float limit = s->dragThreshold() * canvasScale_;
        bool far =
            (s->horizontal() && std::abs(d.x) > limit) || (s->vertical() && std::abs(d.y) > limit);
        if (!far) return;
        press.dragging = true;
        // Stays off for the rest of the press, even if the pointer comes back to where it went
        // down.
        press.clickable = false;
        s->dragging_ = true;
        s->BeginDrag();
        press.lastAt = press.downAt;  // the content follows the finger from where it went down
    }
    s->DragBy(p - press.lastAt);
    press.lastAt = p;
}

void UiSystem::PointerUp(int id, Vec2 p) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    // Copied and erased before any listener runs, so a listener that feeds more pointer events
    // can't invalidate the press in use here.
    Press press = it->second;
    presses_.erase(it);
    Release(press);
    Button* b = press.button;
    if (!b) return;
    b->onPointerUp.Invoke();
    // The up listeners may have hidden or destroyed it: ask again.
    Layout();
    // The up listeners may have destroyed `b`, so it is only compared as an address here.
    bool stillThere = std::any_of(buttons_.begin(), buttons_.end(),
                                  [&](const ButtonItem& bi) { return bi.button == b; });
    // The order matters: `stillThere` has to be tested before `b` is dereferenced.
    if (!press.clickable || !stillThere || !b->interactable()) return;
    const Item* hit = HitItem(p);
    // The release must land on the same button, with nothing covering it at that point.
    if (hit && ButtonFor(*hit) == b) b->onClick.Invoke();
}

void UiSystem::Release(Press& press) {
    if (press.button) press.button->pressedBy_ = nullptr;
    if (press.scroll) {
        press.scroll->heldBy_ = nullptr;
        // Cleared before EndDrag, which therefore runs with the view no longer marked as dragging.
        // The drag it is given ends at the last Move.
        press.scroll->dragging_ = false;
        if (press.dragging) press.scroll->EndDrag(press.lastAt - press.downAt);
    }
}

// Only the button is dropped; the press stays, so a scroll view it holds goes on following the
// pointer.
void UiSystem::Forget(Button* button) {
    for (auto& [id, press] : presses_)
        if (press.button == button) press.button = nullptr;
}

// The press stays here too: its button still gets onPointerUp, while later moves do nothing.
void UiSystem::Forget(ScrollView* scroll) {
    for (auto& [id, press] : presses_)
        if (press.scroll == scroll) press.scroll = nullptr;
}

// --- Drawing -------------------------------------------------------------------------------

void UiSystem::Draw(render::RenderContext& ctx, bool top) {
    // The lower canvases draw first in a frame and lay out for both passes.
    if (!top) Layout();
    // With ten items and the split at 7, the lower pass draws items 0 to 6 and the top pass 7 to
    // 9.
    const size_t from = top ? firstTopItem_ : 0;
    const size_t to = top ? items_.size() : firstTopItem_;
    for (size_t i = from; i < to && i < items_.size(); ++i) {
        const Item& item = items_[i];
        // A copy, so that the pressed look never reaches the frames used for hit testing.
        Frame drawn = item.frame;
        drawn.toScreen = item.look.press * drawn.toScreen;
        UiDrawContext dc{ctx, engine_, drawn, item.look.shade, item.look.alpha};
        if (item.clipped) {
            if (item.clip.w <= 0 || item.clip.h <= 0) continue;
            render::ClipScope scope(ctx, item.clip);
            item.graphic->DrawUi(dc);
        } else {
            item.graphic->DrawUi(dc);
        }
    }
}

// --- Art sizes -----------------------------------------------------------------------------

namespace {

// Width and height from a PNG's header, or zero.
Vec2 PngSize(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    unsigned char h[24] = {};
    // A file shorter than 24 bytes gives a zero size, which ArtSize replaces with its placeholder.
    if (!f.read(reinterpret_cast<char*>(h), sizeof h)) return {};
    auto be32 = [&](int at) {
        // PNG stores numbers with the high byte first: bytes 0, 0, 1, 0 make 256. Widening each
        // byte before the shift keeps a high top bit out of a signed int.
        return (uint32_t(h[at]) << 24) | (uint32_t(h[at + 1]) << 16) | (uint32_t(h[at + 2]) << 8) |
               uint32_t(h[at + 3]);
    };
    return {static_cast<float>(be32(16)), static_cast<float>(be32(20))};
}

}  // namespace

Vec2 UiSystem::ArtSize(const std::string& name) {
    // Placeholder sizes are cached as well, so missing art is looked up and warned about once per
    // name until SetAssetRoot clears the cache.
    if (auto it = artSizes_.find(name); it != artSizes_.end()) return it->second;
    Vec2 size;
    if (render::Renderer* r = engine_.renderer()) {
        size = r->textures().NativeSize(name);
    } else {
        // Layout without a renderer (tests, tools): read the file's own size.
        std::string root =
            assetRoot_.empty() ? render::TextureCache::DefaultAssetRoot() : assetRoot_;
        std::string base = root + "/art/" + name;
        // Looks for a dot fourth from the end: "coin.svg" has one, "coin" does not. Without an
        // extension the SVG is tried before the PNG; with one, both paths are the same and the
        // suffix checks below choose the reader.
        bool hasExt = name.size() > 4 && name[name.size() - 4] == '.';
        std::string svg = hasExt ? base : base + ".svg";
        std::string png = hasExt ? base : base + ".png";
        std::string error;
        if (svg.ends_with(".svg") && std::filesystem::exists(svg)) {
            if (auto doc = render::SvgDocument::Load(svg, &error)) size = doc->size();
        } else if (png.ends_with(".png") && std::filesystem::exists(png)) {
            size = PngSize(png);
        }
        if (size.x <= 0 || size.y <= 0) {
            engine_.log().Warning("ui: art \"" + name + "\" has no size (" +
                                  (error.empty() ? "not found" : error) + ")");
            size = {64, 64};  // the renderer's placeholder size
        }
    }
    artSizes_[name] = size;
    return size;
}

}  // namespace engine::ui
