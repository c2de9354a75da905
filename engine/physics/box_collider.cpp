/*
 * Turns the box's size and the entity's scale into a world-space shape, and checks sizes set
 * through the declared fields.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/scene/fields.h"

namespace engine {

Collider::Shape BoxCollider::scaledShape(Vec3 lossyScale) const {
    Shape s;
    s.kind = Shape::Kind::Box;
    const Vec3 full = scaled(size, lossyScale);
    // A negative scale still gives positive extents: size 2 at scale -3 becomes 3.
    s.halfExtents = {std::fabs(full.x) * 0.5f, std::fabs(full.y) * 0.5f, std::fabs(full.z) * 0.5f};
    return s;
}

void BoxCollider::declareFields(Fields<BoxCollider>& f) {
    f.add("isTrigger", static_cast<bool BoxCollider::*>(&BoxCollider::isTrigger))
        .add("center", static_cast<Vec3 BoxCollider::*>(&BoxCollider::center))
        .add<Vec3>("size",
                   [](BoxCollider& c, const Vec3& v) {
                       // Written as a negated >= so that NaN is refused too; zero is accepted.
                       if (!(v.x >= 0 && v.y >= 0 && v.z >= 0)) {
                           return Status::failure("size must not be negative");
                       }
                       c.size = v;
                       return Status::success();
                   })
        .atLeast(0);
    f.readFrom(&BoxCollider::size);
}

}  // namespace engine
