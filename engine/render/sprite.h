#pragma once
#include <string>

#include "engine/core/math.h"
#include "engine/render/drawable.h"
#include "engine/render/texture.h"
#include "engine/render/types.h"
#include "engine/scene/component.h"
#include "engine/scene/tintable.h"

namespace engine::render {

class TextureCache;

/// Art at the 1080 × 1920 reference layout: 1920 px over 10 world units.
constexpr float kReferencePixelsPerUnit = 192;

struct SpriteDef {
    /// Art name under assets/art without extension, e.g. "cups/cup_00".
    std::string art{};
    /// Size in world units at scale 1. Zero: the art's own size / pixelsPerUnit. One axis zero:
    /// that axis follows the art's aspect.
    Vec2 size{};
    /// Art pixels per world unit, for the native size and nine-slice borders.
    float pixelsPerUnit = kReferencePixelsPerUnit;
    /// The point on the sprite that sits at the node's position, as a fraction of its size from
    /// the bottom-left corner, y up: (0.5, 0.5) is the centre, (0.5, 0) the bottom middle.
    Vec2 pivot{0.5f, 0.5f};
    /// Colour tint and alpha multiplied onto the art.
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    int sortingLayer = 0;
    int sortingOrder = 0;
    /// Nine-slice borders in art pixels (at the art's own size); non-empty: the corners keep
    /// their size (border / pixelsPerUnit world units) and the edges and middle stretch.
    Borders nineSlice{};
};

/// A piece of art drawn at its node: world position, rotation and lossy scale (a negative scale
/// mirrors). SVG art is rasterized at the pixel size it covers on screen.
///
///     Node& cup = scene.CreateNode("Cup");
///     auto* s = cup.AddComponent<render::Sprite>(render::SpriteDef{.art = "cups/cup_00",
///                                                                  .size = {2.2f, 0}});
///     s->SetTint(Color::FromHex("#E8413C"));
class Sprite : public Behaviour<Sprite>, public Drawable, public Tintable {
public:
    Sprite() = default;
    explicit Sprite(SpriteDef def);

    const std::string& art() const { return def_.art; }
    void SetArt(std::string name);
    /// Draws this texture (a render target, a streaming texture) instead of the art.
    void SetTexture(TextureHandle texture);
    const TextureHandle& texture() const { return texture_; }

    /// The size asked for (may hold zeros; see SpriteDef::size).
    Vec2 size() const { return def_.size; }
    void SetSize(Vec2 units) { def_.size = units; }
    /// The size in world units at scale 1 with zeros resolved from the art.
    Vec2 ResolvedSize(TextureCache& cache) const;

    Vec2 pivot() const { return def_.pivot; }
    void SetPivot(Vec2 p) { def_.pivot = p; }
    float pixelsPerUnit() const { return def_.pixelsPerUnit; }
    bool flipX() const { return def_.flipX; }
    bool flipY() const { return def_.flipY; }
    void SetFlip(bool x, bool y);
    const Borders& nineSlice() const { return def_.nineSlice; }
    void SetNineSlice(Borders artPixels) { def_.nineSlice = artPixels; }

    Color tint() const override { return def_.color; }
    void SetTint(Color c) override { def_.color = c; }

    void Draw(RenderContext& ctx) override;
    void AskArt(const Camera& camera, TextureCache& textures, ArtAsks& out) const override;

private:
    /// The box drawn (screen pixels, w × h) and the art raster asked for it; false when too
    /// small to draw.
    bool DrawSize(const Camera& camera, TextureCache& textures, Vec2& box, ArtAsk& ask) const;

    SpriteDef def_;
    TextureHandle texture_;
};

}  // namespace engine::render
