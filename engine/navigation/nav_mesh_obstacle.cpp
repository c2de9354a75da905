/*
 * Joins the scene's NavigationWorld on enable and leaves it on disable; box() works from the
 * entity's placement at the moment of the call.
 */
#include "engine/navigation/nav_mesh_obstacle.h"

#include "engine/core/scene.h"
#include "engine/navigation/navigation_world.h"

namespace engine {

NavBox NavMeshObstacle::box() const {
    return NavigationWorld::boxOf(entity(), center, size);
}

void NavMeshObstacle::onEnable() {
    scene().system<NavigationWorld>().addObstacle(*this);
}

void NavMeshObstacle::onDisable() {
    scene().system<NavigationWorld>().removeObstacle(*this);
}

}  // namespace engine
