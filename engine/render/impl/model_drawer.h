#pragma once

#include <GLES3/gl3.h>

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/impl/model_batches.h"

namespace engine {
struct Lifeline;
}

namespace engine::render {

// Draws the model batches of a picture: one instanced draw per model primitive, skinned on the
// GPU from a bone palette in a float texture (three texels a bone), the same on WebGL2. Each
// model's vertices go to the GPU the first time it is drawn and stay while the model lives.
class ModelDrawer {
public:
    struct Light {
        glm::vec3 toLight{0, 1, 0};
        glm::vec3 color{1, 1, 1};
        glm::vec3 ambient{0.4f, 0.4f, 0.4f};
    };

    // False with a message when the program does not build.
    bool init(std::string& error);
    ~ModelDrawer();

    // Returns the draw calls made.
    int draw(const ModelBatches& batches, const glm::mat4& viewProjection, const Light& light);

    static constexpr int kBonesPerRow = 256;

private:
    struct GpuPrimitive {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
    };
    struct GpuModel {
        std::weak_ptr<Lifeline> life;  // the model's; a new model at the same address is new
        std::vector<std::vector<GpuPrimitive>> meshes;
    };

    const GpuModel& upload(const Model& model);
    void release(GpuModel& m);
    void uploadPalette(const std::vector<float>& palette);

    GLuint program_ = 0;
    GLint viewProjection_ = -1, toLight_ = -1, lightColor_ = -1, ambient_ = -1, bones_ = -1;
    GLuint instanceBuffer_ = 0;
    GLuint paletteTexture_ = 0;
    int paletteRows_ = 0;
    std::map<const Model*, GpuModel> models_;
};

}  // namespace engine::render
