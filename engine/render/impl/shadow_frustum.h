#pragma once

#include <glm/glm.hpp>

namespace engine::render {

// The sun's view of what a camera sees, for a shadow map of `mapSize` texels a side.
//
// The box is orthographic along the light. Sideways it holds the camera's view of the ground
// (y = groundY) and of everything up to `casterHeight` above it, seen no further than
// `maxDistance` from the camera; along the light it reaches `casterReach` metres further towards
// the sun, so that something outside the picture still shadows the ground inside it. The box's
// corner is snapped to whole texels so that shadow edges keep still while the camera moves.
//
// Maps a world point to clip space: x, y and z in [-1, 1] inside the box.
struct ShadowFrustum {
    float groundY = 0;
    float casterHeight = 3;
    float maxDistance = 60;
    float casterReach = 30;
    int mapSize = 1024;

    glm::mat4 viewProjection(const glm::mat4& cameraViewProjection, glm::vec3 toLight) const;
};

}  // namespace engine::render
