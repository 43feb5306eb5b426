#pragma once
#include <memory>
#include <string>

#include "engine/ui/image.h"

/// A nine-sliced picture whose linear fill shortens it instead of cutting it: the visible part
/// keeps its rounded caps at any fill, so a bar reads as a bar from 0 to 1. The fill amount,
/// method and origin are those of the image; without a fill method or borders it draws as an
/// ordinary image. An optional track is drawn whole behind the fill, sliced the same way, in
/// its own colours (only the fill takes the image's colour).
class SlicedFillImage : public engine::ui::Image {
public:
    SlicedFillImage() = default;
    explicit SlicedFillImage(engine::ui::ImageDef def);

    /// Art drawn whole behind the fill (empty: none), in the same frame and slices.
    const std::string& track() const { return track_; }
    void SetTrack(std::string art) { track_ = std::move(art); }

    /// The part of `rect` (the element's local rect) the fill leaves visible.
    engine::ui::Rect VisibleRect(const engine::ui::Rect& rect) const;

    void DrawUi(const engine::ui::UiDrawContext& dc) override;
    void AskArt(const engine::ui::Frame& frame, engine::render::ArtAsks& out) const override;
    std::unique_ptr<engine::Component> Clone() const override;

private:
    // Image does not combine a fill with slicing; this one keeps them apart itself.
    void DrawSliced(const engine::ui::UiDrawContext& dc, const std::string& art,
                    const engine::ui::Rect& part, engine::Color color) const;

    engine::render::Borders slices_;
    std::string track_;
};
