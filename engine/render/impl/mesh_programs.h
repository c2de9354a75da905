#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <string>

#include "engine/core/result.h"
#include "engine/render/impl/draw_list.h"

namespace engine::render {

// One variant of the mesh program and where its uniforms are.
struct MeshProgram {
    GLuint id = 0;
    GLint viewProjection = -1, lightViewProjection = -1, color = -1, patternColor = -1,
          lineColor = -1, toLight = -1, lightColor = -1, ambientColor = -1, groundColor = -1,
          shadowMap = -1, shadowStrength = -1, shadowTexel = -1;
};

// The mesh program in each of its variants: a surface pattern (MeshBatch::Surface) with or
// without the shadow map's test. A fragment shader runs every branch it holds on a software
// rasteriser, so each pattern is a program of its own rather than a branch of one.
class MeshPrograms {
public:
    MeshPrograms() = default;
    MeshPrograms(const MeshPrograms&) = delete;
    MeshPrograms& operator=(const MeshPrograms&) = delete;
    ~MeshPrograms();

    // False with the driver's message when a variant does not build.
    Status build();
    const MeshProgram& get(MeshBatch::Surface surface, bool shadows) const;

private:
    static constexpr int kSurfaces = 3;
    std::array<MeshProgram, kSurfaces * 2> programs_{};
};

}  // namespace engine::render
