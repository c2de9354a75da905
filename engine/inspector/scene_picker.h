#pragma once

#include <optional>

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace engine {

class Camera;
class Entity;
class Scene;

// Which entity a click on the view points at, for the designer tools: the ray from the main
// camera through the screen point (pixels of the platform's screen, origin at the lower left, as
// Camera has them) against the colliders of the scene's physics (triggers too) and the bounds of
// what is drawn (a primitive mesh's box, a model's rest-pose box, at the entity's transform).
// The nearest hit wins. Only active, enabled colliders and renderers count.
class ScenePicker {
public:
    struct Ray {
        Vec3 origin;
        Vec3 direction;  // unit length
    };
    struct Pick {
        Entity* entity = nullptr;
        float distance = 0;  // along the ray, metres
    };

    // The ray `camera` sees along through `screen`.
    static Ray rayThrough(const Camera& camera, Vec2 screen);
    // The nearest entity the main camera's ray through `screen` meets; nothing when the scene
    // has no camera or the ray meets nothing.
    static std::optional<Pick> pick(Scene& scene, Vec2 screen);
    // Where a ray meets the box [lo, hi] in `entity`'s local space: the distance along the
    // ray (0 when it starts inside); nothing when it misses or the entity is shrunk to nothing.
    static std::optional<float> hitLocalBox(const Entity& entity, const Ray& ray, Vec3 lo, Vec3 hi);
};

}  // namespace engine
