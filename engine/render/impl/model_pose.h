#pragma once

#include <vector>

#include "engine/render/model.h"

namespace engine {

// A model's nodes posed by its clips: each node's local translation, rotation and scale, and
// from them the joint matrices that skin a mesh.
class ModelPose {
public:
    struct NodePose {
        Vec3 translation;
        Quat rotation;
        Vec3 scale = Vec3::one();
    };

    // Every node at rest.
    explicit ModelPose(const Model& model);

    // The clip at `time` seconds (wrapped when it loops, else held at its end) over the nodes
    // it animates; the others keep what they had.
    void apply(const Model::Clip& clip, double time, bool loop);
    // This pose moved towards `other` by `weight` (0 keeps this one, 1 takes the other).
    void blendTowards(const ModelPose& other, float weight);

    const std::vector<NodePose>& nodes() const { return nodes_; }
    // A node's placement relative to the model's origin.
    Model::Matrix globalMatrix(int node) const;
    // For each joint of the skin: its posed placement times its inverse bind matrix.
    std::vector<Model::Matrix> jointMatrices(int skin) const;

private:
    const Model& model_;
    std::vector<NodePose> nodes_;
};

}  // namespace engine
