/*
 * Points entities at the main camera's position as it is at the moment of the call, so a moving
 * camera needs the call repeated.
 */
#include "chairs/turn_to_main_camera.h"

#include "engine/camera/camera.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"

namespace venue {

void turnToMainCamera(const engine::Scene& scene, std::initializer_list<engine::Entity*> parts) {
    const engine::Camera* camera = engine::Camera::main(scene);
    if (!camera) return;
    const engine::Vec3 eye = camera->entity().position();
    for (engine::Entity* part : parts)
        if (part) part->lookAt(eye);
}

}  // namespace venue
