#pragma once

#include "engine/physics/collider.h"

namespace engine {

template <class T>
class Fields;

// A capsule along the local y axis: `height` is its full length, caps included (a height below
// twice the radius makes a sphere). The radius grows with the larger of the x and z scales,
// the height with the y scale.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;

    Shape scaledShape(Vec3 lossyScale) const override;
    static void declareFields(Fields<CapsuleCollider>& f);
};

}  // namespace engine
