#include "engine/render/render_components.h"

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.addComponent<MeshRenderer>("MeshRenderer");
    registry.addAsset<Material>("Material");
}

}  // namespace engine
