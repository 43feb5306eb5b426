#pragma once
#include "engine/scene/component.h"
#include "engine/ui/layout.h"

namespace engine::ui {

class UiSystem;

/// The root of a UI tree, drawn over the world. Its layout is 1080 reference pixels wide and is
/// scaled to the screen by width: scale = screenWidth / 1080, and the canvas is as many reference
/// pixels tall as the screen's aspect gives (1920 at 9:16, 2340 on a 1080x2340 screen). Elements
/// anchored to the top or bottom therefore follow the screen's edges on tall phones.
///
/// Children draw in tree order (later children on top of earlier ones and of their parents).
/// Canvases stack by `sortOrder`, higher on top; equal orders stack in the order they were
/// enabled. The canvas node's own placement is ignored: a canvas always covers the screen.
class Canvas : public Behaviour<Canvas> {
public:
    Canvas() = default;
    explicit Canvas(int sortOrder) : sortOrder_(sortOrder) {}
    Canvas(const Canvas& other) : Behaviour<Canvas>(other), sortOrder_(other.sortOrder_) {}
    ~Canvas() override;

    int sortOrder() const { return sortOrder_; }
    void SetSortOrder(int order) { sortOrder_ = order; }

    /// Window pixels per reference pixel.
    float scale() const;
    /// The canvas size in reference pixels.
    Vec2 size() const;
    Frame frame() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    int sortOrder_ = 0;
    UiSystem* registeredWith_ = nullptr;
};

}  // namespace engine::ui
