#pragma once
#include "engine/render/types.h"
#include "engine/scene/component.h"
#include "engine/ui/layout.h"

namespace engine::ui {

/// An element's place in its parent's rect (see RectDef for the anchor model; reference
/// pixels, y up). The node's localScale and localRotation still apply, about the pivot, so a
/// scale tween pops the element in place; the node's localPosition is an extra offset in
/// reference pixels on top of anchoredPosition (normally 0).
///
///     Node& b = scene.CreateNode("Check", &hud);
///     b.AddComponent<ui::RectTransform>(ui::RectDef::At({0.5f, 0}, {0, 160}, {300, 140}));
class RectTransform : public Behaviour<RectTransform> {
public:
    RectTransform() = default;
    explicit RectTransform(RectDef def) : def_(def) {}

    const RectDef& def() const { return def_; }
    void Set(const RectDef& def) { def_ = def; }

    Vec2 anchorMin() const { return def_.anchorMin; }
    Vec2 anchorMax() const { return def_.anchorMax; }
    void SetAnchors(Vec2 min, Vec2 max) {
        def_.anchorMin = min;
        def_.anchorMax = max;
    }
    Vec2 pivot() const { return def_.pivot; }
    void SetPivot(Vec2 p) { def_.pivot = p; }
    Vec2 anchoredPosition() const { return def_.anchoredPosition; }
    void SetAnchoredPosition(Vec2 p) { def_.anchoredPosition = p; }
    Vec2 sizeDelta() const { return def_.sizeDelta; }
    void SetSizeDelta(Vec2 s) { def_.sizeDelta = s; }

    /// The laid-out frame this moment (rect about the pivot, map to window pixels).
    Frame frame() const;
    /// The laid-out rect relative to the pivot, reference pixels, y up.
    Rect rect() const { return frame().rect; }
    /// The window-pixel bounds of the element this moment (origin top-left, y down), with every
    /// scale and rotation on the way applied.
    render::RectF screenRect() const;
    /// The pivot's position in window pixels.
    Vec2 screenPosition() const;
    /// Moves the element (through anchoredPosition) so its pivot lands on the window point.
    void SetScreenPosition(Vec2 px);

    /// The world point (world units) shown at the pivot, through the world camera: where a
    /// flying coin aims to land on this element.
    Vec3 worldPosition() const;
    /// Moves the element so its pivot shows over the world point.
    void SetWorldPosition(Vec3 world);

private:
    RectDef def_;
};

}  // namespace engine::ui
