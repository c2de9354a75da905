/*
 * Registers the collider with the scene's PhysicsWorld while enabled, and finds the body it
 * belongs to.
 */
#include "engine/physics/collider.h"

#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    for (Rigidbody* rb : entity().getComponents<Rigidbody>())
        if (rb->inWorld()) return rb;
    return nullptr;
}

void Collider::onEnable() {
    scene().system<PhysicsWorld>().addCollider(*this);
}

void Collider::onDisable() {
    // Looks the world up and tolerates its absence, unlike onEnable().
    if (PhysicsWorld* world = scene().findSystem<PhysicsWorld>()) world->removeCollider(*this);
}

}  // namespace engine
