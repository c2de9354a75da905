#pragma once

#include "engine/physics/collider.h"

namespace engine {

template <class T>
class Fields;

// A sphere; it grows with the largest axis of the entity's scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    Shape scaledShape(Vec3 lossyScale) const override;
    static void declareFields(Fields<SphereCollider>& f);
};

}  // namespace engine
