#pragma once

#include <GLES3/gl3.h>

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/math/color.h"
#include "engine/render/impl/instanced_quad.h"

namespace engine {
class Camera;
class Material;
class Scene;
struct RenderStats;
}  // namespace engine

namespace engine::render {

// The particles of every emitter that uses one material, drawn in one instanced call.
// Per particle: x, y, z, size, angle (radians), r, g, b, a, shape.
struct ParticleBatch {
    const Material* material = nullptr;
    Color tint{1, 1, 1, 1};
    std::vector<float> instances;
    static constexpr int kFloatsPerParticle = 10;
    int count() const { return static_cast<int>(instances.size()) / kFloatsPerParticle; }
};

// The particles a camera sees this frame, with the camera's axes for facing them to it.
struct ParticleList {
    std::vector<ParticleBatch> batches;
    glm::vec3 right{1, 0, 0}, up{0, 1, 0};
};

// Steps every emitter of the scene to the scene's time (emitters on hidden entities too, so
// that what is in the air lives on) and gathers their particles by material.
ParticleList gatherParticles(Scene& scene, const Camera* camera);

// Draws particle lists as quads turned to the camera, blended over what is drawn, not writing
// depth. Owns its program and buffers; needs the context current.
class ParticleDrawer {
public:
    ParticleDrawer() = default;
    ParticleDrawer(const ParticleDrawer&) = delete;
    ParticleDrawer& operator=(const ParticleDrawer&) = delete;
    ~ParticleDrawer();

    Status init();
    void draw(const ParticleList& list, const glm::mat4& viewProjection, RenderStats& stats);

private:
    GLuint program_ = 0;
    InstancedQuad quad_;
    GLint viewProjection_ = -1, right_ = -1, up_ = -1, tint_ = -1;
};

}  // namespace engine::render
