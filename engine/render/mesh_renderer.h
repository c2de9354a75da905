#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/scene/fields.h"

namespace engine {

class Material;
class Model;

// Draws a mesh at its entity's transform with a shared material; drawn only while the
// component is enabled and its entity active. Primitive meshes are unit sized around the
// entity's origin (a box of side 1, a sphere of diameter 1, a cylinder and a capsule 2 tall and
// 1 across along +y, a plane of 10 x 10 facing +y, a quad of 1 x 1 in the x-y plane); the
// entity's scale sizes them. With `castShadows` off it still takes shadows but throws none (the
// floor and flat marks on it).
//
// With a model, the renderer draws the model in place of the primitive mesh: its meshes at
// their nodes' rest placements, or, when skinned, posed by the Animator on the same entity.
// The material then gives the colour of the model's "tint" material only (a guest's shirt).
class MeshRenderer : public Component {
public:
    enum class Mesh { Box, Sphere, Cylinder, Capsule, Plane, Quad };

    Mesh mesh = Mesh::Box;
    Ref<Material> sharedMaterial;
    bool castShadows = true;
    Ref<Model> model;

    // Tells the scene's observers when the material changes.
    void setMaterial(Ref<Material> material);
    Material* material() const { return sharedMaterial.get(); }

    static void declareFields(Fields<MeshRenderer>& f);
};

}  // namespace engine
