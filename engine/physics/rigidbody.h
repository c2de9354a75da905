#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"

namespace engine {

template <class T>
class Fields;
namespace physics_impl {
struct ColliderProxy;
}

// Makes its entity a moving body. A dynamic body (not kinematic) is simulated with the first
// solid collider of its entity (the first trigger when it has no solid one) and moves its
// entity; the entity's other colliders, and those of its descendants, move along with the
// entity and never touch the body's own colliders. A kinematic body follows its entity, pushing
// dynamic bodies as it moves. A Rigidbody without a collider is not simulated: it keeps its
// velocity until a collider joins.
//
// mass, useGravity and isKinematic may be changed at any time; the world reads them before each
// physics step. A mass below kMinMass counts as kMinMass.
class Rigidbody : public Component {
public:
    static constexpr float kMinMass = 1e-6f;

    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;

    // Changes the velocity of a dynamic body by impulse / mass at once; no effect on a
    // kinematic one.
    void addImpulse(Vec3 impulse);
    Vec3 velocity() const;
    void setVelocity(Vec3 velocity);
    Vec3 angularVelocity() const;

    // Whether the body is being simulated (dynamic, in the world and with a collider).
    bool simulated() const { return body_ != nullptr; }
    // Whether it is in its scene's physics world (active and enabled).
    bool inWorld() const { return inWorld_; }

    static void declareFields(Fields<Rigidbody>& f);

protected:
    void onEnable() final;
    void onDisable() final;

private:
    friend class PhysicsWorld;
    float effectiveMass() const { return mass > kMinMass ? mass : kMinMass; }

    physics_impl::ColliderProxy* body_ = nullptr;  // the simulated collider, owned by the world
    bool inWorld_ = false;
    bool builtKinematic_ = false;  // isKinematic as the world last arranged it
    Vec3 velocity_;                // kept while not simulated
};

}  // namespace engine
