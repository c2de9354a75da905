/*
 * Ties each navigation component type to the name string it is registered under; the three calls
 * do not depend on each other, but changing a string changes the registered name.
 */
#include "engine/navigation/register_navigation.h"

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/scene/component_registry.h"

namespace engine {

void registerNavigationTypes(ComponentRegistry& registry) {
    registry.addComponent<NavMeshSurface>("NavMeshSurface");
    registry.addComponent<NavMeshObstacle>("NavMeshObstacle");
    registry.addComponent<NavMeshAgent>("NavMeshAgent");
}

}  // namespace engine
