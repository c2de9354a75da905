/*
 * Keeps the NavigationWorld's list of floors in step with enabling and disabling; box() is
 * computed from the entity at each call and not stored.
 */
#include "engine/navigation/nav_mesh_surface.h"

#include "engine/core/scene.h"
#include "engine/navigation/navigation_world.h"

namespace engine {

NavBox NavMeshSurface::box() const {
    return NavigationWorld::boxOf(entity(), center, size);
}

void NavMeshSurface::onEnable() {
    scene().system<NavigationWorld>().addSurface(*this);
}

void NavMeshSurface::onDisable() {
    scene().system<NavigationWorld>().removeSurface(*this);
}

}  // namespace engine
