#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/status.h"
#include "engine/math/vec3.h"
#include "engine/navigation/nav_mesh_source.h"

namespace engine {

namespace impl {
struct NavMeshData;
}

// The walkable surface of a level, built from its floor and obstacle boxes. Queries on a mesh
// that has not been built (or whose build failed) find nothing.
class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds the mesh; a failure says what went wrong and leaves the mesh as it was.
    Status build(const NavMeshSource& source);
    bool isBuilt() const { return data_ != nullptr; }

    // The built mesh as bytes (empty before a build), for a cache to keep; restore() takes them
    // back with the settings they were built with. A restore checks that the bytes hold a mesh
    // of this version whose parts fit exactly, and refuses anything else (saying what is
    // wrong and leaving the mesh as it was); it cannot tell bytes that were changed on purpose
    // from a real mesh, so a cache guards its files with a checksum of its own.
    std::vector<uint8_t> packed() const;
    Status restore(const std::vector<uint8_t>& bytes, const NavMeshSettings& settings);

    // Settings of the last successful build (defaults before one).
    const NavMeshSettings& settings() const;
    int polygonCount() const;

    // The point of the mesh nearest to `point`, searched within the settings' query extents.
    std::optional<Vec3> nearestPoint(const Vec3& point) const;

    // The walking route from `from` to `to`, both snapped to the mesh first: the start, every
    // turning point, then the end. False (and `corners` empty) when either end is off the mesh
    // or `to` cannot be reached from `from`.
    bool findPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;

    // A point spread evenly over the mesh's area, drawn with `uniform01`, a source of numbers
    // in [0, 1) (called three times). Empty only when the mesh has not been built.
    std::optional<Vec3> randomPoint(const std::function<float()>& uniform01) const;

private:
    friend class NavCrowd;
    Status adopt(unsigned char* tileData, int tileSize, const NavMeshSettings& settings,
                 const std::string& nothingWalkable);

    std::shared_ptr<const impl::NavMeshData> data_;
};

// Length of a polyline, such as the corners of a path.
float pathLength(const std::vector<Vec3>& corners);

}  // namespace engine
