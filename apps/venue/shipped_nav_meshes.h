#pragma once

#include <string>

#include "engine/core/status.h"

namespace venue {

// The navigation meshes shipped with the content (content/navmesh/), so that no start builds
// one, the web page's included (it keeps no built meshes of its own). Each scene of the build
// list is opened on a fresh data directory, started and stepped one frame, as a first start
// plays it, and the mesh that frame builds is kept in the folder under its key (NavMeshCache).
// A start whose boxes differ from a fresh start's (saves that changed the level) does not find
// it there and builds, as without it.
class ShippedNavMeshes {
public:
    // Writes the meshes into `dir` (which must exist) in place of every .navmesh file there.
    [[nodiscard]] static engine::Status write(const std::string& contentRoot,
                                              const std::string& dir);
};

}  // namespace venue
