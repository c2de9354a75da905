#pragma once

namespace engine {

class ComponentRegistry;

// Makes the navigation components known to scene files: NavMeshSurface, NavMeshObstacle and
// NavMeshAgent with their fields.
void registerNavigationTypes(ComponentRegistry& registry);

}  // namespace engine
