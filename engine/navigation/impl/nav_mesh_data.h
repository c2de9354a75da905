#pragma once

// Detour types behind NavMesh; included only by the navigation sources.

#include <memory>
#include <vector>

#include "DetourNavMesh.h"
#include "DetourNavMeshQuery.h"
#include "engine/math/vec3.h"
#include "engine/navigation/nav_mesh_source.h"

namespace engine::impl {

struct DetourMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct DetourQueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

// Polygon flag of walkable polygons; the default query filter passes only flagged polygons.
constexpr unsigned short kWalkableFlag = 0x01;

// A built mesh and what its queries need. Shared between the NavMesh and the crowds made on
// it, so a crowd's agents never stand on freed polygons.
struct NavMeshData {
    std::unique_ptr<dtNavMesh, DetourMeshDeleter> mesh;
    // Path searches use the query's node pool, hence the non-const object behind a const owner.
    std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter> query;
    dtQueryFilter filter;
    NavMeshSettings settings;
    // Walkable polygons and the running total of their areas, for drawing random points.
    std::vector<dtPolyRef> polys;
    std::vector<float> cumulativeArea;
};

// Detour takes points as float[3].
struct DtPoint {
    float v[3];
    explicit DtPoint(const Vec3& p) : v{p.x, p.y, p.z} {}
    operator const float*() const { return v; }
};
inline Vec3 fromDetour(const float* v) {
    return {v[0], v[1], v[2]};
}

}  // namespace engine::impl
