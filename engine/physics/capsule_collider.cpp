/*
 * Scales the capsule's two measures separately into a world-space shape, and refuses negative
 * values set through the declared fields; direct writes to the members skip that check.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/fields.h"

namespace engine {

Collider::Shape CapsuleCollider::scaledShape(Vec3 lossyScale) const {
    Shape s;
    s.kind = Shape::Kind::Capsule;
    // Radius 0.5 and height 2 at scale (2, 3, -4) give radius 0.5 * 4 = 2 and height 2 * 3 = 6.
    // The height is not raised to fit the caps here.
    s.radius = std::fabs(radius) * std::max(std::fabs(lossyScale.x), std::fabs(lossyScale.z));
    s.height = std::fabs(height) * std::fabs(lossyScale.y);
    return s;
}

namespace {
Status notNegative(float v, const char* what) {
    // NaN fails this comparison and is refused like a negative number; zero passes.
    if (v >= 0) return Status::success();
    return Status::failure(std::string(what) + " must not be negative");
}
}  // namespace

void CapsuleCollider::declareFields(Fields<CapsuleCollider>& f) {
    f.add("isTrigger", static_cast<bool CapsuleCollider::*>(&CapsuleCollider::isTrigger))
        .add("center", static_cast<Vec3 CapsuleCollider::*>(&CapsuleCollider::center))
        .add<float>("radius",
                    [](CapsuleCollider& c, const float& v) {
                        if (Status s = notNegative(v, "radius"); !s) return s;
                        c.radius = v;
                        return Status::success();
                    })
        .atLeast(0)
        .readFrom(&CapsuleCollider::radius)
        .add<float>("height",
                    [](CapsuleCollider& c, const float& v) {
                        if (Status s = notNegative(v, "height"); !s) return s;
                        c.height = v;
                        return Status::success();
                    })
        .atLeast(0);
    f.readFrom(&CapsuleCollider::height);
}

}  // namespace engine
