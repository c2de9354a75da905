#pragma once

#include <algorithm>
#include <cmath>

#include "engine/navigation/nav_mesh_source.h"

namespace navtest {

using engine::NavBox;
using engine::NavMeshSource;
using engine::Vec3;

// A 10 x 10 m room with its floor top at y = 0.
inline NavBox roomFloor() {
    return {{0, -0.1f, 0}, {5, 0.1f, 5}, 0};
}

// A wall 6 m long across the room's middle (x in [-3, 3], z in [-0.1, 0.1]), leaving a gap of
// 2 m at each end.
inline NavBox middleWall() {
    return {{0, 1, 0}, {3, 1, 0.1f}, 0};
}

inline NavMeshSource roomWithWall() {
    NavMeshSource source;
    source.floors = {roomFloor()};
    source.obstacles = {middleWall()};
    return source;
}

// Distance on the floor plane, ignoring height.
inline float flatDistance(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// How far a point lies outside a box's footprint (negative inside), ignoring height.
inline float footprintDistance(const NavBox& box, const Vec3& p) {
    const float yaw = box.yawDegrees * 3.14159265f / 180.0f;
    const float c = std::cos(yaw), s = std::sin(yaw);
    const float dx = p.x - box.centre.x, dz = p.z - box.centre.z;
    const float lx = std::fabs(dx * c - dz * s) - box.halfExtents.x;
    const float lz = std::fabs(dx * s + dz * c) - box.halfExtents.z;
    if (lx <= 0 && lz <= 0) return std::max(lx, lz);
    return std::hypot(std::max(lx, 0.0f), std::max(lz, 0.0f));
}

}  // namespace navtest
