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
          dragThreshold_(other.dragThreshold_) {}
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

    /// Moves the content by a window-pixel drag (along the enabled axes), clamped.
    void DragBy(Vec2 screenDelta);
    /// Keeps the content covering the viewport.
    void Clamp();
    /// 0 at the content's left end, 1 at its right end.
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float t);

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

    RectTransform* content_ = nullptr;
    bool horizontal_ = true;
    bool vertical_ = false;
    bool clip_ = true;
    float dragThreshold_ = 12;
    bool dragging_ = false;
    UiSystem* heldBy_ = nullptr;
};

}  // namespace engine::ui
