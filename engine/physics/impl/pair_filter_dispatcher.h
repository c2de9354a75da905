#pragma once

// The collision dispatcher of the physics world. Included only by the physics module's .cpp
// files.

#include <btBulletCollisionCommon.h>

#include "engine/physics/impl/collider_proxy.h"
#include "engine/physics/physics_layers.h"

namespace engine::physics_impl {

// Decides which pairs the narrow phase looks at, in one of two passes: the dynamics pass of a
// world step (solid pairs with a simulated body in them) and the contact pass after it (pairs
// with a trigger). Layers that do not interact and colliders of one body never pair.
class PairFilterDispatcher : public btCollisionDispatcher {
public:
    enum class Pass { Dynamics, Contacts };

    PairFilterDispatcher(btCollisionConfiguration* config, const PhysicsLayers& layers)
        : btCollisionDispatcher(config), layers_(layers) {}

    void setPass(Pass pass) { pass_ = pass; }

    // Whether two colliders may touch at all.
    bool mayTouch(const ColliderProxy& a, const ColliderProxy& b) const {
        return a.owner != b.owner && layers_.layersCollide(a.layer, b.layer);
    }
    // Whether the pair makes contacts. A collider scaled to nothing makes none.
    bool makesContact(const ColliderProxy& a, const ColliderProxy& b) const {
        return (a.trigger || b.trigger) && !a.collapsed && !b.collapsed && mayTouch(a, b);
    }

    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override {
        const ColliderProxy* a = ColliderProxy::of(body0);
        const ColliderProxy* b = ColliderProxy::of(body1);
        if (!a || !b) return false;
        if (pass_ == Pass::Contacts) return makesContact(*a, *b);
        return !a->trigger && !b->trigger && (a->dynamic() || b->dynamic()) && mayTouch(*a, *b);
    }

private:
    const PhysicsLayers& layers_;
    Pass pass_ = Pass::Dynamics;
};

}  // namespace engine::physics_impl
