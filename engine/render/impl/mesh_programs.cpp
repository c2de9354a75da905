/*
 * Builds one GL program for each pair of surface pattern and shadow setting, and looks them up by
 * the same index. Building must succeed before a lookup gives a usable program, and needs the GL
 * context current, as destruction does.
 */
#include "engine/render/impl/mesh_programs.h"

#include "engine/render/impl/gl_shaders.h"

namespace engine::render {

MeshPrograms::~MeshPrograms() {
    for (const MeshProgram& p : programs_)
        if (p.id) glDeleteProgram(p.id);
}

Status MeshPrograms::build() {
    for (int surface = 0; surface < kSurfaces; ++surface)
        for (int shadows = 0; shadows < 2; ++shadows) {
            const std::string vertex = meshVertexShader(surface);
            const std::string fragment = meshFragmentShader(surface, shadows == 1);
            // The variants lie in pairs, plain then shadowed: surface 2 with shadows is 2 * 2 + 1
            // = 5, the last of six.
            MeshProgram& p = programs_[static_cast<size_t>(surface * 2 + shadows)];
            Result<GLuint> built = buildProgram(vertex.c_str(), fragment.c_str());
            if (!built) return built.status();
            p.id = *built;
            // A uniform the variant does not use gets -1, which glUniform calls ignore.
            p.viewProjection = glGetUniformLocation(p.id, "uViewProjection");
            p.lightViewProjection = glGetUniformLocation(p.id, "uLightViewProjection");
            p.color = glGetUniformLocation(p.id, "uColor");
            p.patternColor = glGetUniformLocation(p.id, "uPatternColor");
            p.lineColor = glGetUniformLocation(p.id, "uLineColor");
            p.toLight = glGetUniformLocation(p.id, "uToLight");
            p.lightColor = glGetUniformLocation(p.id, "uLightColor");
            p.ambientColor = glGetUniformLocation(p.id, "uAmbientColor");
            p.groundColor = glGetUniformLocation(p.id, "uGroundColor");
            p.shadowMap = glGetUniformLocation(p.id, "uShadowMap");
            p.shadowStrength = glGetUniformLocation(p.id, "uShadowStrength");
            p.shadowTexel = glGetUniformLocation(p.id, "uShadowTexel");
        }
    return Status::success();
}

const MeshProgram& MeshPrograms::get(MeshBatch::Surface surface, bool shadows) const {
    // A surface outside the table falls back to pattern 0 rather than indexing past the array.
    const int s = surface >= 0 && surface < kSurfaces ? surface : 0;
    return programs_[static_cast<size_t>(s * 2 + (shadows ? 1 : 0))];
}

}  // namespace engine::render
