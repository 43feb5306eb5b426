#pragma once
#include "engine/render/art_ask.h"

namespace engine::render {

class Camera;
class RenderContext;
class TextureCache;

/// A world-space component the renderer draws each frame. Mix it into a component (next to
/// `engine::Behaviour<T>`); the renderer finds it on every node active in the hierarchy whose
/// component is enabled, sorts by (sortingLayer, sortingOrder, scene order: depth-first, parents
/// before children, components in added order) and calls Draw, lowest first.
///
/// UI canvas elements do NOT derive from this: the canvas draws itself through the renderer's
/// overlay hook after all world drawables.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void Draw(RenderContext& ctx) = 0;
    /// Adds the art Draw would ask the texture cache for, drawn as things stand (shown or not),
    /// so it can be made before it is needed. None by default.
    virtual void AskArt(const Camera& camera, TextureCache& textures, ArtAsks& out) const {
        (void)camera, (void)textures, (void)out;
    }

    /// Coarse group (background, cups, liquid, pieces, effects...); lower draws first.
    int sortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int layer) { sortingLayer_ = layer; }
    /// Order within the layer; lower draws first.
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

protected:
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
};

}  // namespace engine::render
