#pragma once
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine::ui {

class RectTransform;
class UiSystem;

/// A viewport that a drag moves its content in. The content is a RectTransform under this node
/// (directly, or under a stretched viewport child); its rect is kept covering the viewport (the
/// content's parent rect): no overscroll, content narrower than the viewport sits at the start.
/// Children are clipped to the scroll view's rect, for drawing and for presses.
///
/// A press on a button inside starts as a press; once the pointer moves more than
/// `dragThreshold` along an enabled axis it becomes a drag, and the button gets its
/// onPointerUp on release but no click.
///
/// With paging on, the content is a row of pages as wide as the viewport: a drag that ends
/// glides to the nearest page, or on to the next one when the drag went `swipeFraction` of a
/// page that way.
class ScrollView : public Behaviour<ScrollView> {
public:
    ScrollView() = default;
    explicit ScrollView(RectTransform* content) : content_(content) {}
    ScrollView(const ScrollView& other)
        : Behaviour<ScrollView>(other),
          content_(other.content_),
          horizontal_(other.horizontal_),
          vertical_(other.vertical_),
          clip_(other.clip_),
          dragThreshold_(other.dragThreshold_),
          paging_(other.paging_),
          swipeFraction_(other.swipeFraction_),
          glideSeconds_(other.glideSeconds_) {}
    ~ScrollView() override;

    RectTransform* content() const { return content_; }
    void SetContent(RectTransform* content) { content_ = content; }
    bool horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    bool clip() const { return clip_; }
    void SetClip(bool on) { clip_ = on; }
    /// Reference pixels a press must move before it becomes a drag.
    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float refPx) { dragThreshold_ = refPx; }
    bool isDragging() const { return dragging_; }

    bool paging() const { return paging_; }
    void SetPaging(bool on) { paging_ = on; }
    /// Part of a page (0..1) a drag must cover to turn to the next page.
    void SetSwipeFraction(float f) { swipeFraction_ = f; }
    /// Seconds a glide to a page takes.
    void SetGlideSeconds(float s) { glideSeconds_ = s; }
    /// Pages across the content (at least 1).
    int pageCount() const;
    /// The page nearest to where the content is now, from 0.
    int page() const;
    /// Jumps to the page (clamped), ending any glide.
    void SetPage(int page);
    /// Glides to the page (clamped) over the glide time.
    void GlideToPage(int page);
    bool isGliding() const { return glideTo_ >= 0; }

    /// Moves the content by a window-pixel drag (along the enabled axes), clamped.
    void DragBy(Vec2 screenDelta);
    /// Keeps the content covering the viewport.
    void Clamp();
    /// 0 at the content's left end, 1 at its right end.
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float t);

    void Update() override;
    void OnCloned(const CloneMap& map) override;

private:
    friend class UiSystem;
    // The content's horizontal travel in its parent's frame: how far its left edge may go left
    // of the viewport's left edge, and where it is now (reference pixels).
    struct Travel {
        float range = 0, offset = 0;
    };
    Travel HorizontalTravel() const;
    Travel VerticalTravel() const;
    /// Viewport width in the content's parent frame (reference pixels), or 0.
    float PageWidth() const;
    void SetHorizontalOffset(float offset);
    // Called by UiSystem around a drag; `screenDelta` is the whole drag in window pixels.
    void BeginDrag();
    void EndDrag(Vec2 screenDelta);

    RectTransform* content_ = nullptr;
    bool horizontal_ = true;
    bool vertical_ = false;
    bool clip_ = true;
    float dragThreshold_ = 12;
    bool paging_ = false;
    float swipeFraction_ = 0.15f;
    float glideSeconds_ = 0.25f;
    bool dragging_ = false;
    int dragStartPage_ = 0;
    int glideTo_ = -1;
    float glideFrom_ = 0, glideTime_ = 0;
    UiSystem* heldBy_ = nullptr;
};

}  // namespace engine::ui
