#pragma once

// Bullet-side state of one registered collider. Included only by the physics module's .cpp
// files.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/physics/collider.h"

namespace engine {
class Entity;
class Rigidbody;
}  // namespace engine

namespace engine::physics_impl {

struct ColliderProxy {
    // Static: no Rigidbody; Kinematic: follows its entity with the velocity of its moves;
    // Dynamic: simulated, writes its pose to the entity.
    enum class Role { Static, Kinematic, Dynamic };

    Collider* collider = nullptr;
    Entity* entity = nullptr;
    uint64_t serial = 0;  // registration order; a re-registered collider gets a new one

    Role role = Role::Static;
    Rigidbody* body = nullptr;  // the Rigidbody simulated through this proxy (Dynamic only)

    // Read from the collider and its entity before each step.
    bool trigger = false;
    int layer = 0;
    const Entity* owner = nullptr;  // colliders with the same owner never touch
    Collider::Shape shape;
    Vec3 center;
    bool collapsed = false;  // world scale has a zero axis: shrunk to nothing, it takes no contacts
    Vec3 scale;              // the entity's lossy scale

    // The entity's Entity::placementStamp() when its scale and owner were last read (readStamp)
    // and when the Bullet object last took its pose (poseStamp); while it stays the same, the
    // entity has not moved and neither needs reading again. 0: not yet.
    uint64_t readStamp = 0;
    uint64_t poseStamp = 0;
    uint64_t ownerRead = 0;  // the world's count of bodies joining and leaving when owner was read

    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btRigidBody> object;

    // Dynamic bodies: what the world last arranged, to notice changes made by code.
    float builtMass = 0;
    bool builtGravity = true;
    Vec3 writtenPosition;
    Quat writtenRotation;

    static ColliderProxy* of(const btCollisionObject* o) {
        return static_cast<ColliderProxy*>(o->getUserPointer());
    }
    bool dynamic() const { return role == Role::Dynamic; }
};

// Whether a world scale leaves nothing of a shape along some axis.
inline bool collapsedScale(Vec3 lossyScale) {
    return lossyScale.x == 0 || lossyScale.y == 0 || lossyScale.z == 0;
}

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat fromBt(const btQuaternion& q) {
    return Quat{q.x(), q.y(), q.z(), q.w()};
}

}  // namespace engine::physics_impl
