#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "engine/render/draw_op.h"
#include "engine/render/texture.h"

namespace engine::render {

class RotationCache;

/// Layers of art turned together about one point (a cup's body, its shine and its lid swaying
/// as one) for the software renderer, whose cost is in the turn: such a run of draws is laid
/// into one upright image, which is then turned once per draw instead of each layer. A run is
/// laid out the second frame it is seen unchanged (so not while a layer animates), and the
/// image kept while it is drawn; it does not depend on the angle, so a whole sway uses one.
class TurnedGroups {
public:
    TurnedGroups(SDL_Renderer* renderer, RotationCache& rotations)
        : renderer_(renderer), rotations_(rotations) {}
    TurnedGroups(const TurnedGroups&) = delete;
    TurnedGroups& operator=(const TurnedGroups&) = delete;

    /// `op` may join a run: a whole still image drawn turned at its own size, blended (or
    /// opaque).
    static bool Joins(const DrawOp& op);
    /// `next` turns with the run `first` starts: the same angle and clip.
    static bool Together(const DrawOp& first, const DrawOp& next);
    /// The run as one draw of a laid-out image; false when it is not (yet) laid out, or its
    /// layers lie apart rather than over each other: draw each then. May switch render
    /// targets: the caller sets its clip again.
    bool Compose(const std::vector<DrawOp>& run, DrawOp& out);

    /// After each drawn frame.
    void EndFrame();
    int made() const { return made_; }
    size_t bytes() const { return bytes_; }

    static constexpr long kIdleFrames = 120;
    static constexpr size_t kByteBudget = size_t{8} << 20;

private:
    /// Per layer: texture serial, place in the image, tint.
    using Key = std::vector<int64_t>;
    struct Entry {
        TextureHandle image;
        long firstSeen = 0, lastUse = 0;
    };
    struct Layer {
        const DrawOp* op;
        int x, y;  // top-left in the image
    };
    TextureHandle Make(const std::vector<Layer>& layers, int w, int h);

    SDL_Renderer* renderer_;
    RotationCache& rotations_;
    std::map<Key, Entry> entries_;
    long frame_ = 0;
    size_t bytes_ = 0;
    int made_ = 0;
};

}  // namespace engine::render
