#pragma once

#include <vector>

#include "engine/math/vec3.h"

namespace engine {

// A box in world space, turned by `yawDegrees` about +y (yaw θ turns +z to (sin θ, 0, cos θ)).
struct NavBox {
    Vec3 centre;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    float yawDegrees = 0.0f;
};

// How finely the walkable surface is sampled and what kind of agent it is cut for. The defaults
// suit a hall of a few tens of metres with furniture and people-sized agents.
struct NavMeshSettings {
    float agentRadius = 0.3f;       // the mesh keeps this far from walls and obstacles
    float agentHeight = 1.8f;       // clearance needed above the floor
    float maxClimb = 0.3f;          // highest step between floors an agent walks up
    float maxSlopeDegrees = 45.0f;  // steepest walkable surface
    float cellSize = 0.1f;          // horizontal sampling step, metres
    float cellHeight = 0.05f;       // vertical sampling step, metres
    float minRegionArea = 0.25f;    // walkable islands smaller than this (m²) are dropped
    float mergeRegionArea = 4.0f;   // regions smaller than this (m²) merge into neighbours
    float maxEdgeError = 1.3f;      // how far (in cells) outlines may stray from the surface
    float maxEdgeLength = 12.0f;    // longest polygon edge, metres
    // How far from a point a query looks for the mesh (half a box, metres): snapping agents,
    // destinations and nearest-point queries. Farther points count as off the mesh.
    Vec3 queryHalfExtents{2.0f, 2.0f, 2.0f};
};

// The level as navigation sees it. Floors are solid boxes whose top faces are walkable;
// obstacles are solid boxes that block the floor wherever they stand, however low they are.
struct NavMeshSource {
    std::vector<NavBox> floors;
    std::vector<NavBox> obstacles;
    NavMeshSettings settings;
};

}  // namespace engine
