#include "tools/mouse_brain_script.h"

#include "engine/core/scene.h"
#include "engine/math/quat.h"

namespace venue {
namespace {

// +1 for zero and above, -1 below.
float signOf(float value) {
    return value >= 0.0f ? 1.0f : -1.0f;
}

}  // namespace

void MouseBrainScript::onStart() {
    PointSelectionForTargetCoroutine();
}

// A plain step despite its name: draws the next spot, x's sign and size first, then z's.
void MouseBrainScript::PointSelectionForTargetCoroutine() {
    engine::Random& random = scene().platform().random;
    isPointSelectionReady = false;
    const float x = signOf(random.range(-1.0f, 1.0f)) * random.range(xMinMax.x, xMinMax.y);
    const float y = entity().localPosition().y;
    const float z = signOf(random.range(-1.0f, 1.0f)) * random.range(zMinMax.x, zMinMax.y);
    targetPosition = {x, y, z};
}

void MouseBrainScript::onUpdate() {
    engine::Entity* lead = itsTarget.get();
    if (!lead) return;
    const float dt = deltaTime();

    // The lead point waits out the frame in which it reaches its spot.
    if (engine::distance(lead->localPosition(), targetPosition) < kSpotReached)
        PointSelectionForTargetCoroutine();
    else
        lead->setLocalPosition(
            engine::moveTowards(lead->localPosition(), targetPosition, targetSpeed * dt));

    engine::Entity& mouse = entity();
    mouse.setLocalPosition(
        engine::moveTowards(mouse.localPosition(), lead->localPosition(), mouseSpeed * dt));

    // Facing +z a quarter turn back of the way it runs puts the nose (+x) on that way.
    const engine::Vec3 to = lead->localPosition() - mouse.localPosition();
    const engine::Vec3 run{to.x, 0.0f, to.z};
    const engine::Quat wanted = engine::lookRotationOr(
        engine::Quat::angleAxis(-90.0f, engine::Vec3::up()) * run, mouse.localRotation());
    mouse.setLocalRotation(
        engine::rotateTowards(mouse.localRotation(), wanted, kTurnDegreesPerSecond * dt));
}

}  // namespace venue
