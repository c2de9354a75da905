/*
 * Converts between world, viewport and screen positions, picks the scene's main camera and checks
 * the values set through its fields. The projection rests on verticalFieldOfView, which depends on
 * the screen's aspect, so results change when the screen is resized.
 */
#include "engine/camera/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/field_of_view.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/math/angles.h"

namespace engine {
namespace {

constexpr float kWidestFieldOfView = 179;
constexpr float kMostFitAspect = 10;

Vec2 screenSize(const Camera& c) {
    return c.scene().platform().input.screenSize();
}

bool positive(float v) {
    return v > 0;
}

}  // namespace

float Camera::aspect() const {
    const Vec2 s = screenSize(*this);
    return s.x > 0 && s.y > 0 ? s.x / s.y : 1.0f;
}

float Camera::verticalFieldOfView(float screenAspect) const {
    // The negated comparisons also catch NaN, and a fitAspect of 0 ends here before the division.
    if (!(fitAspect > 0) || !(screenAspect > 0) || screenAspect >= fitAspect) return fieldOfView;
    // Same half-width of view as on a fitAspect screen: tan(v / 2) * aspect stays the same.
    const float halfHeight = std::tan(fieldOfView * 0.5f * kDegToRad) * fitAspect / screenAspect;
    // With a fieldOfView of 60 and a fitAspect of 0.5625, a screen of aspect 0.45 gives tan(30) *
    // 1.25 = 0.72, or about 71.6 degrees. The cap keeps the angle short of 180, where its half has
    // no finite tangent.
    return std::min(2 * std::atan(halfHeight) / kDegToRad, kWidestFieldOfView);
}

Vec3 Camera::worldToViewport(Vec3 world) const {
    const Entity& e = entity();
    const Vec3 local = e.rotation().inverse() * (world - e.position());
    float depth = local.z;
    // Keeps the divisor away from zero but preserves its sign; the z returned below is still the
    // true distance.
    if (std::fabs(depth) < 1e-6f) depth = depth < 0 ? -1e-6f : 1e-6f;  // on the camera's plane
    const float halfHeight = std::tan(verticalFieldOfView() * 0.5f * kDegToRad);
    const float ndcX = local.x / (depth * halfHeight * aspect());
    // At 60 degrees, a point 10 ahead and 5 up gives 5 / (10 * 0.577) = 0.866, which is 0.933 in
    // the viewport. Points out of view fall outside 0 to 1.
    const float ndcY = local.y / (depth * halfHeight);
    return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, local.z};
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    const Vec3 v = worldToViewport(world);
    return viewportToScreen({v.x, v.y});
}

Vec2 Camera::screenToViewport(Vec2 screen) const {
    const Vec2 s = screenSize(*this);
    return {s.x > 0 ? screen.x / s.x : 0.0f, s.y > 0 ? screen.y / s.y : 0.0f};
}

Vec2 Camera::viewportToScreen(Vec2 viewport) const {
    const Vec2 s = screenSize(*this);
    return {viewport.x * s.x, viewport.y * s.y};
}

Camera* Camera::main(const Scene& scene) {
    Camera* first = nullptr;
    for (Camera* c : scene.componentsOf<Camera>()) {
        const Entity& e = c->entity();
        if (e.destroyed() || !c->isActiveAndEnabled()) continue;
        // A tagged camera wins at once, even after an untagged one was found; that one is only the
        // fallback.
        if (e.compareTag(kMainCameraTag)) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::declareFields(Fields<Camera>& f) {
    addFieldOfView(f);
    f.add<float>("nearClip", [](Camera& c, const float& v) {
         if (!positive(v)) {
             return Status::failure("must be positive");
         }
         c.nearClip = v;
         return Status::success();
     }).above(0);
    f.readFrom(&Camera::nearClip);
    f.add<float>("farClip", [](Camera& c, const float& v) {
         if (!positive(v)) {
             return Status::failure("must be positive");
         }
         c.farClip = v;
         return Status::success();
     }).above(0);
    f.readFrom(&Camera::farClip);
    f.add<float>("fitAspect", [](Camera& c, const float& v) {
         // Written as a negation so that NaN is refused too. Values above the limit are accepted
         // and lowered: 12 is stored as 10.
         if (!(v >= 0)) {
             return Status::failure("must not be negative");
         }
         c.fitAspect = std::min(v, kMostFitAspect);
         return Status::success();
     }).atLeast(0);
    f.readFrom(&Camera::fitAspect);
    f.add("backgroundColor", &Camera::backgroundColor);
    f.add<float>("blendTime", [](Camera& c, const float& v) {
         if (!(v >= 0)) {
             return Status::failure("must not be negative");
         }
         // A blendTime of 8 is stored as 5 without an error.
         c.blendTime = std::min(v, 5.0f);
         return Status::success();
     }).atLeast(0);
    f.readFrom(&Camera::blendTime);
}

}  // namespace engine
