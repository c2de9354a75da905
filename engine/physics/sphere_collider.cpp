/*
 * Turns a sphere's radius and its entity's scale into a collision shape, and declares the fields
 * that scene files may set.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/fields.h"

namespace engine {

Collider::Shape SphereCollider::scaledShape(Vec3 lossyScale) const {
    Shape s;
    s.kind = Shape::Kind::Sphere;
    // A sphere cannot stretch, so the largest absolute axis wins: scale (1, -3, 2) and radius 0.5
    // give 1.5.
    const float k =
        std::max({std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)});
    s.radius = std::fabs(radius) * k;
    return s;
}

void SphereCollider::declareFields(Fields<SphereCollider>& f) {
    // isTrigger and center are inherited, so their member pointers are cast to the SphereCollider
    // type.
    f.add("isTrigger", static_cast<bool SphereCollider::*>(&SphereCollider::isTrigger))
        .add("center", static_cast<Vec3 SphereCollider::*>(&SphereCollider::center))
        .add<float>("radius",
                    [](SphereCollider& c, const float& v) {
                        // Zero passes; NaN fails the comparison and is refused.
                        if (!(v >= 0)) {
                            return Status::failure("radius must not be negative");
                        }
                        c.radius = v;
                        return Status::success();
                    })
        .atLeast(0);
    f.readFrom(&SphereCollider::radius);
}

}  // namespace engine
