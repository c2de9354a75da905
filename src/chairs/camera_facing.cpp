/*
 * Turns a set of entities towards the main camera, remembering what the last turn depended on: the
 * camera's serial, the newest placement stamp and the serials of the parts. While all three still
 * match, a call returns before touching any rotation.
 */
#include "chairs/camera_facing.h"

#include <algorithm>

#include "engine/camera/camera.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"

namespace venue {
namespace {

uint64_t newestStamp(const engine::Entity& eye, std::initializer_list<engine::Entity*> parts) {
    uint64_t stamp = eye.placementStamp();
    for (const engine::Entity* part : parts)
        if (part) stamp = std::max(stamp, part->placementStamp());
    return stamp;
}

// Order matters: the same parts given in another order count as different. A null part matches
// only a stored 0.
bool sameParts(const std::vector<uint64_t>& serials, std::initializer_list<engine::Entity*> parts) {
    if (serials.size() != parts.size()) return false;
    size_t i = 0;
    for (const engine::Entity* part : parts)
        if (serials[i++] != (part ? part->serial() : 0)) return false;
    return true;
}

}  // namespace

void CameraFacing::turn(const engine::Scene& scene, std::initializer_list<engine::Entity*> parts) {
    const engine::Camera* camera = engine::Camera::main(scene);
    if (!camera) return;
    const engine::Entity& eye = camera->entity();
    if (eye.serial() == cameraSerial_ && newestStamp(eye, parts) == stamp_ &&
        sameParts(parts_, parts))
        return;
    const engine::Vec3 at = eye.position();
    for (engine::Entity* part : parts)
        if (part) part->lookAt(at);
    cameraSerial_ = eye.serial();
    // Taken again after the lookAt calls, since turning a part may itself renew its stamp; keeping
    // the earlier value could make the next call turn everything again.
    stamp_ = newestStamp(eye, parts);
    parts_.clear();
    for (const engine::Entity* part : parts) parts_.push_back(part ? part->serial() : 0);
}

}  // namespace venue
