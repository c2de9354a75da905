/*
 * Ties each rendering class to the string that content files write as its type. Changing a string
 * breaks the files that use it, and a class not added here cannot be created from data.
 */
#include "engine/render/render_components.h"

#include "engine/render/blob_shadow.h"
#include "engine/render/directional_light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/model_nodes.h"

namespace engine {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.addComponent<MeshRenderer>("MeshRenderer");
    registry.addComponent<DirectionalLight>("DirectionalLight");
    registry.addComponent<BlobShadow>("BlobShadow");
    registry.addComponent<ModelNodes>("ModelNodes");
    registry.addAsset<Material>("Material");
    registry.addAsset<Model>("Model");
}

}  // namespace engine
