/*
 * Sends velocity and impulse calls to one of two places: the simulated Bullet object while body_
 * is set, or the stored velocity_ while it is null. Enabling and disabling the component adds it
 * to the scene's PhysicsWorld and takes it out again.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/scene.h"
#include "engine/physics/impl/collider_proxy.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/fields.h"

namespace engine {

void Rigidbody::addImpulse(Vec3 impulse) {
    if (isKinematic) return;
    if (body_) {
        // Bullet does not move a sleeping body, so it is woken before its velocity changes.
        body_->object->activate(true);
        body_->object->applyCentralImpulse(physics_impl::toBt(impulse));
    } else {
        // With mass 2, an impulse of 6 along x adds 3 to velocity_.x. effectiveMass() keeps the
        // divisor at kMinMass or more, so a mass of 0 does not divide by zero.
        velocity_ += impulse / effectiveMass();
    }
}

Vec3 Rigidbody::velocity() const {
    return body_ ? physics_impl::fromBt(body_->object->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vec3 velocity) {
    if (body_) {
        body_->object->activate(true);
        body_->object->setLinearVelocity(physics_impl::toBt(velocity));
    } else {
        velocity_ = velocity;
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ ? physics_impl::fromBt(body_->object->getAngularVelocity()) : Vec3{};
}

void Rigidbody::onEnable() {
    scene().system<PhysicsWorld>().addBody(*this);
}

void Rigidbody::onDisable() {
    // Disabling without a physics world in the scene does nothing.
    if (PhysicsWorld* world = scene().findSystem<PhysicsWorld>()) world->removeBody(*this);
}

void Rigidbody::declareFields(Fields<Rigidbody>& f) {
    f.add<float>("mass",
                 [](Rigidbody& rb, const float& v) {
                     // Written as !(v > 0) so that NaN is refused too; v <= 0 would let it
                     // through.
                     if (!(v > 0)) {
                         return Status::failure("mass must be positive");
                     }
                     rb.mass = v;
                     return Status::success();
                 })
        .above(0)
        .readFrom(&Rigidbody::mass)
        .add("useGravity", &Rigidbody::useGravity)
        .add("isKinematic", &Rigidbody::isKinematic);
}

}  // namespace engine
