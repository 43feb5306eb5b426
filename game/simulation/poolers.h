#pragma once
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "game/simulation/pool_item.h"

/// The scene's object pool. Every copy ever made is kept, keyed by the template it came from;
/// a copy switched off anywhere is free again. The pool is also the census of pieces.
class Poolers : public engine::Behaviour<Poolers> {
public:
    static Poolers* ins;

    /// Finds the level's preview container (the main preview cup's "Spawn"), whose pieces the
    /// pool never hands out or counts. Set by the level controller.
    std::function<engine::Node*()> levelPreviewContainer;

    void Awake() override;
    ~Poolers() override;

    /// Free: not switched on in the scene. Reused: switched on where it is.
    PoolItem* GetObject(const engine::Node& original);
    /// Free: not switched on in the scene. Reused: moved under `parent` (world kept), switched on.
    PoolItem* GetObject(const engine::Node& original, engine::Node* parent);
    /// Free: not on in the scene and not under the level's preview container.
    PoolItem* GetObject(const engine::Node& original, engine::Vec3 position, float rotationDeg);
    /// Free: not on in the scene and its parent is not named "Spawn".
    PoolItem* GetObject(const engine::Node& original, engine::Vec3 position, float rotationDeg,
                        engine::Node* parent);

    /// Copies with their own flag on, outside the level's preview container.
    int Count(const engine::Node& original) const;
    /// Switches off every copy of the template.
    void ClearItem(const engine::Node& original);
    /// Switches off every copy that has a parent not named "Spawn".
    void ClearPools();

    /// Every copy made from the template, in creation order (for reports and tests).
    const std::vector<PoolItem*>* CopiesOf(const engine::Node& original) const;
    const std::unordered_map<const engine::Node*, std::vector<PoolItem*>>& pools() const {
        return pool;
    }
    /// The templates in the order they were first asked for: a walk over them goes the same way
    /// in every run, wherever the nodes happen to lie in memory.
    const std::vector<const engine::Node*>& templates() const { return templates_; }

private:
    template <class IsFree, class Prepare, class Make>
    PoolItem* Take(const engine::Node& original, IsFree isFree, Prepare prepare, Make make);
    bool HasParent(const engine::Node& n) const;
    engine::Node* PreviewContainer() const;

    std::unordered_map<const engine::Node*, std::vector<PoolItem*>> pool;
    std::vector<const engine::Node*> templates_;
};
