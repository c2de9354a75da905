#pragma once

namespace engine {

// Degrees to radians and back. The engine's angles are degrees wherever data or callers give
// them (Euler angles, a camera's field of view, an emitter's cone, a nav box's yaw); the maths
// inside works in radians.
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

}  // namespace engine
