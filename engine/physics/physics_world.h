#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

#include "engine/core/scene_system.h"
#include "engine/math/vec3.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;
class Rigidbody;

// A scene's physics: the colliders and rigid bodies of its active entities, stepped at the
// scene's fixed step, and their trigger contacts. Reached through scene.system<PhysicsWorld>().
//
// Each physics step: the poses of static and kinematic colliders are read from their entities
// (the entity transform is the truth for anything not simulated), the world steps, simulated
// bodies write their poses back to their entities, and then the contacts are worked out from
// the shapes as they now stand.
//
// Contacts. A contact is a pair of overlapping colliders of which at least one is a trigger
// (two solid colliders collide physically and make no contact). Both may be static. A pair
// makes onContactEnter in the first physics step it overlaps, onContactStay in every following
// step while it still does, and onContactExit in the step they part — or at once when either
// collider leaves the world (disabled, removed, deactivated or destroyed; for an entity or
// component destroyed with Scene::destroy that is at the end of the frame). Each hook goes to
// every active and enabled component of the collider's own entity (not its parents), with the
// other collider as argument; components of an entity that is being destroyed hear nothing.
// Contacts are delivered in the order the colliders joined the world (the earlier-joined
// collider of each pair first, and its side before the other's). Colliders on layers that do
// not interact, and colliders of one body (the same entity, or an entity with a Rigidbody and
// its descendants), make no contact. A collider whose entity's world scale has a zero axis
// (shrunk to nothing) makes no contact: its contacts end with an exit in the next step, and it
// makes new ones only once it has grown again.
class PhysicsWorld : public SceneSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    PhysicsLayers& layers();
    const PhysicsLayers& layers() const;
    // Shorthand for layers().mask(names).
    uint32_t layerMask(std::initializer_list<std::string_view> names) const;

    Vec3 gravity() const;
    void setGravity(Vec3 gravity);

    // The nearest collider on a layer in `layerMask` that the ray from `origin` along
    // `direction` meets within `maxDistance`. Triggers are hit unless `hitTriggers` is false.
    // Colliders the ray starts inside are not hit. Sees every collider where its entity is now.
    // Returns false (leaving `hit` alone) when nothing is hit or the ray is degenerate.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                 RaycastHit* hit = nullptr, bool hitTriggers = true);

    // Contacts in place now, and whether two colliders are in contact.
    size_t contactCount() const;
    bool inContact(const Collider& a, const Collider& b) const;
    size_t colliderCount() const;

    void fixedStep(Scene& scene, float step) override;
    void entityDestroyed(Scene& scene, Entity& entity) override;

private:
    friend class Collider;
    friend class Rigidbody;
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
