/*
 * Holds a posed copy of a model's node transforms and turns it into matrices. Construction copies
 * the rest values, apply overwrites the components a clip has channels for, and blendTowards mixes
 * in a second pose. globalMatrix and jointMatrices then compose those local values up the parent
 * links, which are read from the model itself. The pose keeps a reference to that model, so the
 * model must outlive it.
 */
#include "engine/render/impl/model_pose.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The channel's value at `t` into out (3 or 4 floats).
void sampleChannel(const Model::Channel& c, float t, int width, float* out) {
    // At least one key is required, since front() is read at once; the values are packed `width`
    // floats to a key.
    const std::vector<float>& times = c.times;
    const auto value = [&](size_t k) { return &c.values[k * static_cast<size_t>(width)]; };
    if (t <= times.front() || times.size() == 1) {
        std::copy_n(value(0), width, out);
        return;
    }
    if (t >= times.back()) {
        std::copy_n(value(times.size() - 1), width, out);
        return;
    }
    // The last key at or before t: with times 0, 0.5, 1 and t = 0.5, upper_bound lands on index 2,
    // so k is 1. The two early returns keep both k and k + 1 in range.
    const size_t k =
        static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
    if (c.step) {
        std::copy_n(value(k), width, out);
        return;
    }
    // times[k] <= t < times[k + 1], so the divisor is above zero even when keys repeat a time.
    const float f = (t - times[k]) / (times[k + 1] - times[k]);
    const float* a = value(k);
    const float* b = value(k + 1);
    if (width == 4) {
        const Quat q = slerp({a[0], a[1], a[2], a[3]}, {b[0], b[1], b[2], b[3]}, f);
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
        return;
    }
    for (int i = 0; i < width; ++i) out[i] = a[i] + (b[i] - a[i]) * f;
}

}  // namespace

ModelPose::ModelPose(const Model& model) : model_(model) {
    nodes_.reserve(model.nodes().size());
    for (const Model::Node& n : model.nodes())
        nodes_.push_back({n.translation, n.rotation, n.scale});
}

void ModelPose::apply(const Model::Clip& clip, double time, bool loop) {
    float t = static_cast<float>(time);
    // For length 2 and time 5 this gives 1 looping and 2 held. A zero length skips the step,
    // because fmod by zero is NaN. A negative time stays negative and so samples the first key.
    if (clip.length > 0)
        t = loop ? static_cast<float>(std::fmod(time, static_cast<double>(clip.length)))
                 : std::min(t, clip.length);
    for (const Model::Channel& c : clip.channels) {
        NodePose& n = nodes_[static_cast<size_t>(c.node)];
        float v[4];
        switch (c.path) {
            case Model::Channel::Path::Translation:
                sampleChannel(c, t, 3, v);
                n.translation = {v[0], v[1], v[2]};
                break;
            case Model::Channel::Path::Rotation:
                sampleChannel(c, t, 4, v);
                // Keys are copied raw at the ends and in stepped channels, so unit length is
                // restored here.
                n.rotation = Quat{v[0], v[1], v[2], v[3]}.normalized();
                break;
            case Model::Channel::Path::Scale:
                sampleChannel(c, t, 3, v);
                n.scale = {v[0], v[1], v[2]};
                break;
        }
    }
}

// Nodes are paired by index, so both poses should come from the same model; nodes beyond the
// shorter list stay as they are.
void ModelPose::blendTowards(const ModelPose& other, float weight) {
    for (size_t i = 0; i < nodes_.size() && i < other.nodes_.size(); ++i) {
        NodePose& a = nodes_[i];
        const NodePose& b = other.nodes_[i];
        a.translation = lerp(a.translation, b.translation, weight);
        a.rotation = slerp(a.rotation, b.rotation, weight);
        a.scale = lerp(a.scale, b.scale, weight);
    }
}

Model::Matrix ModelPose::globalMatrix(int node) const {
    Model::Matrix m = composeMatrix({}, Quat::identity(), Vec3::one());
    // Each ancestor multiplies from the left, giving root * ... * parent * node. A negative index
    // skips the loop and yields the identity.
    for (int at = node; at >= 0; at = model_.nodes()[static_cast<size_t>(at)].parent) {
        const NodePose& n = nodes_[static_cast<size_t>(at)];
        m = multiply(composeMatrix(n.translation, n.rotation, n.scale), m);
    }
    return m;
}

std::vector<Model::Matrix> ModelPose::jointMatrices(int skin) const {
    const Model::Skin& s = model_.skins()[static_cast<size_t>(skin)];
    // Each node's placement once, parents before children, shared by the joints below it.
    std::vector<Model::Matrix> global(nodes_.size());
    std::vector<bool> known(nodes_.size(), false);
    std::vector<int> chain;
    // The climb stops at the first known ancestor and stacks nodes child first, so popping handles
    // parents first: 5 under 2 under 0 is computed as 0, 2, 5, and a later sibling of 5 adds only
    // itself. `global` is never resized, so the returned reference holds.
    auto placementOf = [&](int node) -> const Model::Matrix& {
        for (int at = node; at >= 0 && !known[static_cast<size_t>(at)];
             at = model_.nodes()[static_cast<size_t>(at)].parent)
            chain.push_back(at);
        while (!chain.empty()) {
            const int at = chain.back();
            chain.pop_back();
            const NodePose& n = nodes_[static_cast<size_t>(at)];
            const Model::Matrix local = composeMatrix(n.translation, n.rotation, n.scale);
            const int parent = model_.nodes()[static_cast<size_t>(at)].parent;
            global[static_cast<size_t>(at)] =
                parent >= 0 ? multiply(global[static_cast<size_t>(parent)], local) : local;
            known[static_cast<size_t>(at)] = true;
        }
        return global[static_cast<size_t>(node)];
    };
    std::vector<Model::Matrix> out;
    out.reserve(s.joints.size());
    // Results keep the order of the skin's joints, and each joint needs an inverse bind matrix at
    // the same index.
    for (size_t j = 0; j < s.joints.size(); ++j)
        out.push_back(multiply(placementOf(s.joints[j]), s.inverseBindMatrices[j]));
    return out;
}

}  // namespace engine
