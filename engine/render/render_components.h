#pragma once

#include "engine/scene/component_registry.h"

namespace engine {

// Registers the rendering data scene files may name: the MeshRenderer, DirectionalLight and
// BlobShadow components and the Material and Model assets.
void registerRenderComponents(ComponentRegistry& registry);

}  // namespace engine
