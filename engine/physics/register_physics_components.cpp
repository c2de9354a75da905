/*
 * Ties each physics component class to the name under which the registry knows it; the names are
 * plain strings, so renaming a class does not by itself change what scene files must say.
 */
#include "engine/physics/register_physics_components.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/component_registry.h"

namespace engine {

void registerPhysicsComponents(ComponentRegistry& registry) {
    registry.addComponent<BoxCollider>("BoxCollider");
    registry.addComponent<SphereCollider>("SphereCollider");
    registry.addComponent<CapsuleCollider>("CapsuleCollider");
    registry.addComponent<Rigidbody>("Rigidbody");
}

}  // namespace engine
