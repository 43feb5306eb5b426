#pragma once
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

class PoolItem;

/// Small helpers every screen uses. Showing and hiding are nothing but the active flag: a hidden
/// object keeps its state and comes back as it was. Null arguments are ignored.
struct Extension {
    static void Show(engine::Node* obj);
    static void Show(engine::Component* c);
    static void Hide(engine::Node* obj);
    static void Hide(engine::Component* c);
    /// Shown in the hierarchy (itself and every parent on).
    static bool IsShown(const engine::Node* obj);
    static bool IsShown(const engine::Component* c);

    /// The component as `T`, or null when it is of another type.
    template <class T>
    static T* Cast(engine::Component* c) {
        return dynamic_cast<T*>(c);
    }

    /// A copy of the template from the pool (null when there is no pool).
    static PoolItem* Spawn(const engine::Node& original);
    static PoolItem* Spawn(const engine::Node& original, engine::Node* parent);
    /// At a world position (world units) and rotation (degrees).
    static PoolItem* Spawn(const engine::Node& original, engine::Vec3 position, float rotationDeg);
    /// Switches off every pooled copy of the template.
    static void ClearObj(const engine::Node& original);

    /// Where a node sits in the world (world units): a UI element's pivot seen through the world
    /// camera, any other node its world position. Lets world effects aim at the interface.
    static engine::Vec3 WorldPoint(const engine::Node& node);
};
