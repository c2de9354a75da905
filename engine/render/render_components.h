#pragma once

#include "engine/scene/component_registry.h"

namespace engine {

// Registers the rendering data scene files may name: the MeshRenderer component and the
// Material asset.
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace engine
