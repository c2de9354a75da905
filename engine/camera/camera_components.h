#pragma once

#include "engine/scene/component_registry.h"

namespace engine {

// Registers the camera components scene files may name: Camera and FocusCamera.
void registerCameraComponents(ComponentRegistry& registry);

}  // namespace engine
