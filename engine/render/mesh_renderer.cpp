/*
 * Ties a renderer's mesh, material, shadow flag and model to named fields, and reports material
 * changes made through setMaterial() to the scene.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/model.h"
#include "engine/scene/enum_field.h"

namespace engine {
namespace {

const EnumName<MeshRenderer::Mesh> kMeshes[] = {
    {"Box", MeshRenderer::Mesh::Box},           {"Sphere", MeshRenderer::Mesh::Sphere},
    {"Cylinder", MeshRenderer::Mesh::Cylinder}, {"Capsule", MeshRenderer::Mesh::Capsule},
    {"Plane", MeshRenderer::Mesh::Plane},       {"Quad", MeshRenderer::Mesh::Quad},
};

}  // namespace

// Compares before assigning and notifies after, so observers already find the new material in
// place. Setting the same material again is silent, as is a renderer not yet attached, which has
// no scene to tell.
void MeshRenderer::setMaterial(Ref<Material> material) {
    const bool changed = material.get() != sharedMaterial.get();
    sharedMaterial = material;
    if (changed && attached()) scene().notifyChanged(*this, ComponentChange::RendererMaterial);
}

void MeshRenderer::declareFields(Fields<MeshRenderer>& f) {
    f.add<std::string>("mesh", [](MeshRenderer& r, const std::string& s) {
         return parseEnum(s, kMeshes, "mesh", r.mesh);
     }).choices(kMeshes);
    // The mesh is read back through the same name table that parses it, so the two directions
    // agree.
    f.readFrom([](const MeshRenderer& r) { return std::string(enumName(r.mesh, kMeshes)); });
    f.add("material", &MeshRenderer::sharedMaterial);
    f.add("castShadows", &MeshRenderer::castShadows);
    f.add("model", &MeshRenderer::model);
}

}  // namespace engine
