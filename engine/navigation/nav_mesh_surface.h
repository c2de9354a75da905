#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "engine/navigation/nav_mesh_source.h"
#include "engine/scene/fields.h"

namespace engine {

// Marks its entity as walkable floor for the scene's navigation mesh: a solid box, `size`
// in the entity's own units around the local point `center`, whose top face agents walk on.
// The box takes the entity's world position, yaw and scale when the mesh is built; enabling,
// disabling or destroying a surface rebuilds the mesh at the next navigation step.
class NavMeshSurface : public Component {
public:
    Vec3 center;
    Vec3 size = Vec3::one();

    static void declareFields(Fields<NavMeshSurface>& f) {
        f.add("center", &NavMeshSurface::center).add("size", &NavMeshSurface::size);
    }

    NavBox box() const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
