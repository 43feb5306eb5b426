#pragma once
#include <memory>
#include <vector>

#include "engine/core/faster_of_two.h"
#include "engine/render/drawable.h"
#include "engine/scene/component.h"
#include "game/simulation/liquid/metaball_field.h"

namespace engine {
class ParallelJobs;
}
namespace engine::render {
class Camera;
}
class LiquidTexture;
namespace Fluxel {
class Fluxel_Spawner;
}

struct MetaballLiquidDef {
    MetaballFieldDef field{};
    /// Screen pixels per field pixel (the field's `upscale`): 3 computes the drops' field on a
    /// grid a ninth the size of the screen's and still cuts the edge at every screen pixel.
    int fieldStep = 3;
    /// A drop's drawn radius at scale 1, metres (its body is smaller).
    float dropRadius = 0.105f;
    /// A moving drop is drawn out along its motion by 1 + this × speed (metres per second),
    /// at most maxStretch: about the gap between two drops of a falling stream.
    float stretchPerSpeed = 0.12f;
    float maxStretch = 2.0f;
    /// The depth shading reaches its darkest this fraction of the screen height below the
    /// surface.
    float depthRangeOfScreen = 0.15f;
    int sortingLayer = 20;
    int sortingOrder = 0;
};

/// Draws every live drop of the spawner's store as one liquid body in the drops' own colours
/// (see MetaballField). The drops themselves draw nothing.
class MetaballLiquid : public engine::Behaviour<MetaballLiquid>, public engine::render::Drawable {
public:
    MetaballLiquid() = default;
    MetaballLiquid(Fluxel::Fluxel_Spawner* spawner, MetaballLiquidDef def);
    MetaballLiquid(const MetaballLiquid& other);
    ~MetaballLiquid() override;

    Fluxel::Fluxel_Spawner* spawner = nullptr;

    const MetaballLiquidDef& def() const { return def_; }
    void SetDef(const MetaballLiquidDef& def);

    /// The live drops in field pixels for a screen of this camera (for Draw and benchmarks).
    void CollectDrops(const engine::render::Camera& camera, std::vector<MetaballDrop>& out) const;

    void Draw(engine::render::RenderContext& ctx) override;

private:
    MetaballLiquidDef def_;
    MetaballField field_;
    std::vector<MetaballDrop> drops_;
    /// The drops the texture shows (none: it must be painted).
    std::vector<MetaballDrop> paintedDrops_;
    /// The field's image buffer as a texture (its size only grows, in steps).
    std::unique_ptr<LiquidTexture> texture_;
    std::unique_ptr<engine::ParallelJobs> jobs_;
    engine::FasterOfTwo threadsOrNot_;
};
