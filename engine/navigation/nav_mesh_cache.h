#pragma once

#include <cstdint>
#include <string>

#include "engine/core/result.h"
#include "engine/navigation/nav_mesh.h"

namespace engine {

struct NavMeshSource;

// Built navigation meshes kept in a folder, so that a level built from the same boxes and
// settings as before is not built again. Each file is named by a hash of everything the build
// reads (the boxes, the settings, the mesh format), and holds that hash, the mesh's bytes and a
// checksum of them. A file that is missing, cut short, changed, of another format or for other
// inputs is not used: the caller builds, and store() replaces it. Only the newest kMaxFiles are
// kept. Failures to read or write only cost the build they would have saved.
class NavMeshCache {
public:
    static constexpr int kMaxFiles = 16;
    static constexpr size_t kMaxFileBytes = 64u << 20;

    explicit NavMeshCache(std::string directory) : directory_(std::move(directory)) {}

    // The mesh kept for `source`. Fails with Kind::NotFound when none is kept, and otherwise
    // names the file and what is wrong with it (unreadable, damaged, for other inputs).
    Result<NavMesh> load(const NavMeshSource& source) const;
    // Keeps `mesh`, just built from `source`.
    void store(const NavMeshSource& source, const NavMesh& mesh) const;

    // The hash of what a build from `source` reads.
    static uint64_t keyOf(const NavMeshSource& source);
    std::string pathFor(const NavMeshSource& source) const;

private:
    void prune() const;

    std::string directory_;
};

}  // namespace engine
