#pragma once

#include "engine/math/vec3.h"

namespace engine {

class Collider;

// What a ray cast hit. The collider pointer is valid until the frame's destructions: keep a
// Ref<Collider> beyond that.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

}  // namespace engine
