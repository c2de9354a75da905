#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/mesh_renderer.h"

namespace engine::render {

// One vertex of a primitive: position and outward normal, in the mesh's own space.
struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;  // triangles
};

// The unit primitives of MeshRenderer's contract (a box of side 1, a sphere of diameter 1, a
// cylinder and a capsule 2 tall and 1 across along +y, a 10 x 10 plane facing +y, a 1 x 1 quad
// in the x-y plane).
MeshData buildPrimitive(MeshRenderer::Mesh mesh);

}  // namespace engine::render
