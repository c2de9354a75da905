#pragma once

#include <map>
#include <tuple>
#include <vector>

namespace engine {
class Model;
class Scene;
}  // namespace engine

namespace engine::render {

// One primitive of a model drawn for every renderer that shows the model: one draw call.
struct ModelBatch {
    const Model* model = nullptr;
    int mesh = 0;
    int primitive = 0;
    // Per instance: the model matrix (16 floats, column major), the colour (4) and the first
    // bone of its palette (1; -1 when not skinned).
    std::vector<float> instances;
    static constexpr int kFloatsPerInstance = 21;
    int count() const { return static_cast<int>(instances.size()) / kFloatsPerInstance; }
};

// Everything drawn from models in one picture: the batches and the bone palette they share
// (each bone as the three rows of its 3 x 4 matrix, 12 floats).
struct ModelBatches {
    std::vector<ModelBatch> batches;
    std::vector<float> palette;
    static constexpr int kFloatsPerBone = 12;
    int bones() const { return static_cast<int>(palette.size()) / kFloatsPerBone; }

    // The models of every active MeshRenderer that names one. Skinned models are posed by the
    // Animator on the renderer's entity (or the nearest above it), whose controller is advanced to
    // the scene's time here; without an animator or controller a model stands at rest.
    static ModelBatches gather(const Scene& scene);
};

}  // namespace engine::render
