/*
 * Turns live particles into one float array per material, then draws each array as instanced quads
 * facing the camera. gatherParticles advances the emitters and packs the data without touching GL;
 * ParticleDrawer::draw later sends it, after init has succeeded. The ten-float particle layout is
 * shared by the packing code, the attribute sizes given to the quad and the vertex shader's
 * inputs, so a change to one must be made in all of them.
 */
#include "engine/render/impl/particle_drawer.h"

#include <glm/gtc/type_ptr.hpp>
#include <map>

#include "engine/camera/camera.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/effects/particle_emitter.h"
#include "engine/math/angles.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/impl/gl_shaders.h"
#include "engine/render/impl/to_glm.h"
#include "engine/render/material.h"

namespace engine::render {
namespace {

// The corner is turned first and then laid along the camera's axes, while vLocal stays unturned,
// so the shape rotates with its quad. Corners run from -1 to 1, hence the 0.5: a size of 2 puts
// the edges 1 unit from the centre. The #version directive must open the string, with no line
// break before it.
const char* const kParticleVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in float aAngle;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aShape;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vLocal;
out vec4 vColor;
out float vShape;
void main() {
    vLocal = aCorner;
    vColor = aColor;
    vShape = aShape;
    float c = cos(aAngle), s = sin(aAngle);
    vec2 turned = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y);
    vec3 p = aCentreSize.xyz + (uRight * turned.x + uUp * turned.y) * (0.5 * aCentreSize.w);
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Shapes drawn from the quad's own coordinates (-1..1), with soft edges: 0 a square, 1 a disc,
// 2 a heart, 3 a four-pointed sparkle.
const char* const kParticleFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vLocal;
in vec4 vColor;
in float vShape;
uniform vec4 uTint;
out vec4 fragColor;
float heart(vec2 p) {
    p.y = -p.y * 1.1 + 0.35;
    p.x = abs(p.x);
    float a = atan(p.x, p.y) / 3.14159;
    float r = length(p);
    float h = abs(a);
    float d = (13.0 * h - 22.0 * h * h + 10.0 * h * h * h) / (6.0 - 5.0 * h);
    return r - d * 0.55;
}
void main() {
    float inside;
    if (vShape < 0.5) {
        inside = 1.0 - smoothstep(0.85, 1.0, max(abs(vLocal.x), abs(vLocal.y)));
    } else if (vShape < 1.5) {
        inside = 1.0 - smoothstep(0.8, 1.0, length(vLocal));
    } else if (vShape < 2.5) {
        inside = 1.0 - smoothstep(-0.05, 0.05, heart(vLocal));
    } else {
        vec2 a = abs(vLocal);
        float star = a.x * a.y * 12.0 + max(a.x, a.y);
        inside = (1.0 - smoothstep(0.7, 1.0, star)) + 0.6 * (1.0 - smoothstep(0.0, 0.5, length(vLocal)));
        inside = min(inside, 1.0);
    }
    vec4 c = vColor * uTint;
    if (inside * c.a <= 0.01) discard;
    fragColor = vec4(c.rgb, c.a * inside);
}
)";

}  // namespace

// Without a camera the list keeps its default axes, x to the right and y up.
ParticleList gatherParticles(Scene& scene, const Camera* camera) {
    ParticleList out;
    if (camera) {
        const Entity& e = camera->entity();
        out.right = toGlm(e.right());
        out.up = toGlm(e.up());
    }
    // Read once, so that all emitters step to the same moment.
    const double now = scene.time();
    // Maps a material to its index in out.batches; an index survives the vector growing, where a
    // pointer would not. Null is a key like any other, so emitters without a material share one
    // white batch.
    std::map<const Material*, size_t> slots;
    // Only the emitters, from the scene's index of them: no walk over everything else.
    for (ParticleEmitter* emitter : scene.componentsOf<ParticleEmitter>()) {
        if (emitter->entity().destroyed()) continue;
        // Stepping comes before the empty check, as an emitter with nothing in the air may need
        // the step to emit.
        const std::vector<ParticleEmitter::Particle>& particles = emitter->step(now);
        if (particles.empty()) continue;
        const Material* material = emitter->material.get();
        auto it = slots.find(material);
        if (it == slots.end()) {
            it = slots.emplace(material, out.batches.size()).first;
            ParticleBatch batch;
            batch.material = material;
            if (material) batch.tint = material->getColor(Material::kBaseColor, Color{1, 1, 1, 1});
            out.batches.push_back(std::move(batch));
        }
        // Taken only after the possible push_back above, which could move the batches and leave
        // the reference dangling.
        std::vector<float>& data = out.batches[it->second].instances;
        for (const ParticleEmitter::Particle& p : particles) {
            // Particles that would not show are dropped here, so a batch can end up with no
            // instances; draw skips those.
            if (p.size <= 0 || p.color.a <= 0) continue;
            // The order must match shader attributes 1 to 4. The angle goes from degrees to
            // radians (90 becomes about 1.571), and the shape travels as a float that the fragment
            // shader sorts by half steps: 2 falls between 1.5 and 2.5, a heart.
            data.insert(data.end(),
                        {p.position.x, p.position.y, p.position.z, p.size, p.angle * kDegToRad,
                         p.color.r, p.color.g, p.color.b, p.color.a, static_cast<float>(p.shape)});
        }
    }
    return out;
}

ParticleDrawer::~ParticleDrawer() {
    if (program_) glDeleteProgram(program_);
}

Status ParticleDrawer::init() {
    Result<GLuint> built = buildProgram(kParticleVertexShader, kParticleFragmentShader);
    // On failure program_ stays 0, so the destructor has nothing to delete.
    if (!built) return built.status();
    program_ = *built;
    viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    right_ = glGetUniformLocation(program_, "uRight");
    up_ = glGetUniformLocation(program_, "uUp");
    tint_ = glGetUniformLocation(program_, "uTint");
    // 4 + 1 + 4 + 1 makes the ten floats of kFloatsPerParticle.
    quad_.create({4, 1, 4, 1});  // place and size, angle, colour, shape
    return Status::success();
}

void ParticleDrawer::draw(const ParticleList& list, const glm::mat4& viewProjection,
                          RenderStats& stats) {
    // Program and camera uniforms are set at the first batch that has particles, so a list with
    // nothing to show changes no GL state. Uniforms stay with the program, leaving only the tint
    // to set per batch.
    bool bound = false;
    for (const ParticleBatch& batch : list.batches) {
        if (batch.count() == 0) continue;
        if (!bound) {
            glUseProgram(program_);
            glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform3fv(right_, 1, glm::value_ptr(list.right));
            glUniform3fv(up_, 1, glm::value_ptr(list.up));
            bound = true;
        }
        // Multiplies each particle's own colour, alpha included: 0.5 on both leaves 0.25.
        glUniform4f(tint_, batch.tint.r, batch.tint.g, batch.tint.b, batch.tint.a);
        quad_.draw(batch.instances, batch.count());
        ++stats.drawCalls;
        stats.particles += batch.count();
    }
}

}  // namespace engine::render
