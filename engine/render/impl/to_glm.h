#pragma once

#include <glm/glm.hpp>

#include "engine/math/vec3.h"

namespace engine::render {

// The engine's vector as GLM's, for the renderer's matrices (GLM stays inside render/impl).
inline glm::vec3 toGlm(Vec3 v) {
    return {v.x, v.y, v.z};
}

}  // namespace engine::render
