#pragma once

namespace engine {

class ComponentRegistry;

// Registers BoxCollider, SphereCollider, CapsuleCollider and Rigidbody for scene files.
void registerPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
