#pragma once

#include <GLES3/gl3.h>

#include <array>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/render/impl/model_batches.h"

namespace engine {
struct Lifeline;
}

namespace engine::render {

// Draws the model batches of a picture: one instanced draw per model primitive, skinned on the
// GPU from a bone palette in a float texture (three texels a bone), the same on WebGL2; the
// primitives without joints take a program that leaves the palette out. Each
// model's vertices go to the GPU the first time it is drawn and stay while the model lives;
// those of a model that is gone (a live reload replaces them all) are freed at the next draw.
class ModelDrawer {
public:
    struct Light {
        glm::vec3 toLight{0, 1, 0};
        glm::vec3 color{1, 1, 1};
        glm::vec3 ambient{0.4f, 0.4f, 0.4f};
    };

    // The sun's shadow map, when the models take its shadows (texture 0: they do not).
    struct Shadows {
        GLuint texture = 0;  // a depth texture compared in hardware
        glm::mat4 lightViewProjection{1.0f};
        float strength = 0.8f;  // how much of the sun a shadow takes away
        float texel = 1.0f / 1024;
    };

    // False with a message when a program does not build.
    Status init();
    ~ModelDrawer();

    // Sends the batches' bone palette to the GPU: once a picture, before its passes draw them.
    void uploadPalette(const ModelBatches& batches);
    // Draws the models lit, shadowed by `shadows`; returns the draw calls made. The shadow map
    // is bound to texture unit 1, the bone palette (as last uploaded) to unit 0.
    int draw(const ModelBatches& batches, const glm::mat4& viewProjection, const Light& light,
             const Shadows& shadows);
    // Draws only the models' depth, for the shadow map; returns the draw calls made.
    int drawDepth(const ModelBatches& batches, const glm::mat4& lightViewProjection);

    // How many models have their vertices on the GPU now.
    int modelsOnGpu() const { return static_cast<int>(models_.size()); }

    static constexpr int kBonesPerRow = 256;

private:
    struct GpuPrimitive {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
        bool skinned = false;  // has joints and weights: posed from the palette
    };
    struct GpuModel {
        std::weak_ptr<Lifeline> life;  // the model's; a new model at the same address is new
        std::vector<std::vector<GpuPrimitive>> meshes;
    };

    struct Program {
        GLuint id = 0;
        GLint viewProjection = -1, lightViewProjection = -1, toLight = -1, lightColor = -1,
              ambient = -1, bones = -1, shadowMap = -1, shadowStrength = -1, shadowTexel = -1;
        Status build(bool shadows, bool depthOnly, bool skinned);
    };
    using Variants = std::array<Program, 2>;  // still, skinned
    // What a pass sets in each program it uses: the light and shadows only where it has them.
    struct Pass {
        glm::mat4 viewProjection;
        const Light* light = nullptr;
        const Shadows* shadows = nullptr;
    };

    const GpuModel& upload(const Model& model);
    void release(GpuModel& m);
    void releaseModelsGone();
    void uploadPaletteTexels(const std::vector<float>& palette);
    void use(const Program& p, const Pass& pass);
    int drawBatches(const Variants& programs, const ModelBatches& batches, const Pass& pass);

    Variants lit_, shadowed_, caster_;
    GLuint instanceBuffer_ = 0;
    GLuint paletteTexture_ = 0;
    int paletteRows_ = 0;
    std::map<const Model*, GpuModel> models_;
};

}  // namespace engine::render
