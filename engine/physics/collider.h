#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"

namespace engine {

class Rigidbody;
namespace physics_impl {
struct ColliderProxy;
}

// A collision shape on an entity, placed at `center` (local, scaled with the entity) and sized
// with the entity's lossy scale (a world scale with a zero axis leaves it taking no contacts
// until it grows again; see PhysicsWorld). A solid collider collides physically; a trigger makes
// contacts instead: the components of each collider's own entity hear onContactEnter/Stay/Exit.
//
// The collider takes part while it is active and enabled: it joins its scene's PhysicsWorld in
// onEnable and leaves it in onDisable, which ends its contacts with an exit at that moment
// (disabling, removing, deactivating or destroying it). Without a Rigidbody on its entity it is
// static: it moves only when its entity moves, and its pose is read again at the next physics
// step after its entity (or one above it) moved.
class Collider : public Component {
public:
    // The shape in world units, for a concrete collider type.
    struct Shape {
        enum class Kind { Box, Sphere, Capsule };
        Kind kind = Kind::Box;
        Vec3 halfExtents;  // box
        float radius = 0;  // sphere, capsule
        float height = 0;  // capsule: full height including the caps, along local y
        bool operator==(const Shape&) const = default;
    };

    bool isTrigger = false;
    Vec3 center;

    // The shape for an entity of this lossy scale.
    virtual Shape scaledShape(Vec3 lossyScale) const = 0;

    // The enabled Rigidbody on this entity, if any.
    Rigidbody* attachedRigidbody() const;
    // Whether the collider is in its scene's physics world now.
    bool inWorld() const { return proxy_ != nullptr; }

protected:
    void onEnable() final;
    void onDisable() final;

private:
    friend class PhysicsWorld;
    physics_impl::ColliderProxy* proxy_ = nullptr;  // owned by the world while registered
};

}  // namespace engine
