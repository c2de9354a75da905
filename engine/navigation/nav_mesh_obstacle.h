#pragma once

#include "engine/core/component.h"
#include "engine/math/vec3.h"
#include "engine/navigation/nav_mesh_source.h"
#include "engine/scene/fields.h"

namespace engine {

// Marks its entity as an obstacle cut out of the scene's navigation mesh: a solid box, `size`
// in the entity's own units around the local point `center`, taking the entity's world
// position, yaw and scale when the mesh is built. Enabling, disabling or destroying an
// obstacle rebuilds the mesh at the next navigation step; moving one does not.
class NavMeshObstacle : public Component {
public:
    Vec3 center;
    Vec3 size = Vec3::one();

    static void declareFields(Fields<NavMeshObstacle>& f) {
        f.add("center", &NavMeshObstacle::center).add("size", &NavMeshObstacle::size);
    }

    NavBox box() const;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
