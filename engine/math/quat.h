#pragma once

#include "engine/math/vec3.h"

namespace engine {

// A rotation. Euler angles are in degrees and apply z first, then x, then y.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    static Quat fromEuler(Vec3 degrees);
    static Quat angleAxis(float degrees, Vec3 axis);
    // The rotation that turns +z to `forward` with +y kept as close to `up` as possible.
    static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());

    // Euler angles in degrees, each normalised to [0, 360).
    Vec3 euler() const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;

    Quat operator*(const Quat& o) const;
    Vec3 operator*(Vec3 v) const;
    bool operator==(const Quat&) const = default;
};

float dot(const Quat& a, const Quat& b);
// Spherical interpolation along the shorter arc.
Quat slerp(Quat a, Quat b, float t);
// Angle in degrees between two rotations.
float angleBetween(const Quat& a, const Quat& b);
// `from` turned towards `to` along the shorter arc by at most `maxDegrees`, landing exactly on
// `to` when that is within reach. A step below 0 (or not a number) counts as 0.
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Quat::lookRotation(forward, up), except that a zero `forward` (shorter than 1e-5) has no
// heading to give and yields `keep`: a thing with nowhere to look keeps its facing.
Quat lookRotationOr(Vec3 forward, const Quat& keep, Vec3 up = Vec3::up());
// Normalises an angle in degrees to [0, 360).
float normalizeDegrees(float degrees);

}  // namespace engine
