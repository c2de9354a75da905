#pragma once

#include <initializer_list>

namespace engine {
class Entity;
class Scene;
}  // namespace engine

namespace venue {

// The bars and labels over chairs and over those who carry them stay readable from above: each
// given entity turns to look at the main camera's position. Null entries (parts a scene leaves
// unset) are skipped; without a main camera nothing turns.
void turnToMainCamera(const engine::Scene& scene, std::initializer_list<engine::Entity*> parts);

}  // namespace venue
