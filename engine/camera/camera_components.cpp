/*
 * Ties the names "Camera" and "FocusCamera" to their component types in the registry it is given.
 */
#include "engine/camera/camera_components.h"

#include "engine/camera/camera.h"
#include "engine/camera/focus_camera.h"

namespace engine {

void registerCameraComponents(ComponentRegistry& registry) {
    registry.addComponent<Camera>("Camera");
    registry.addComponent<FocusCamera>("FocusCamera");
}

}  // namespace engine
