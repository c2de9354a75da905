/*
 * Turns the scene's visible models into instance data grouped by model, mesh and primitive, with
 * one bone palette for them all. Each renderer's nodes are walked in turn: a skinned node poses
 * the model and appends its bones, a still one takes its rest matrix. Every primitive with a
 * visible colour then adds one instance to its batch. The scene is const here, yet gathering moves
 * the animators' playback on.
 */
#include "engine/render/impl/model_batches.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_playback.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/render/impl/model_pose.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"

namespace engine::render {
namespace {

// The mean frame so far: 10 s over 600 frames is 1/60 s. Before the first frame 1/60 stands in,
// which avoids dividing by zero.
double frameLengthOf(const Scene& scene) {
    return scene.frameCount() > 0 ? scene.time() / static_cast<double>(scene.frameCount())
                                  : 1.0 / 60.0;
}

// The Animator on the entity or the nearest above it: a figure's model is often a child of
// the entity whose script sets the parameters.
const Animator* animatorOf(const Entity& e) {
    for (const Entity* at = &e; at; at = at->parent())
        if (const Animator* a = at->getComponent<Animator>()) return a;
    return nullptr;
}

// The pose the Animator gives the model now; the rest pose without one.
ModelPose poseOf(const Entity& e, const Model& model, const Scene& scene) {
    ModelPose pose(model);
    const Animator* animator = animatorOf(e);
    const AnimatorController* c = animator ? animator->controller.get() : nullptr;
    if (!c || c->states.empty()) return pose;
    AnimatorPlayback& playback = animator->playback();
    const double now = scene.time();
    // The playback is brought to this time before the blend is asked for at the same time.
    playback.advance(*animator, *c, now, frameLengthOf(scene));
    const AnimatorPlayback::Blend b = playback.blend(now);
    auto posed = [&](const AnimatorPlayback::Layer& layer, ModelPose& into) {
        // A layer without a state, or one whose clip the model lacks, leaves the pose as it was.
        if (layer.state < 0) return;
        const AnimatorController::State& s = c->states[static_cast<size_t>(layer.state)];
        if (const Model::Clip* clip = model.findClip(s.clip)) into.apply(*clip, layer.time, s.loop);
    };
    // During a fade both states are posed separately from rest, then the older pose is moved
    // towards the newer by the weight.
    if (b.weight < 1 && b.previous.state >= 0) {
        posed(b.previous, pose);
        ModelPose next(model);
        posed(b.current, next);
        pose.blendTowards(next, b.weight);
    } else {
        posed(b.current, pose);
    }
    return pose;
}

void pushPalette(const std::vector<Model::Matrix>& joints, std::vector<float>& palette) {
    for (const Model::Matrix& m : joints)
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                palette.push_back(m[static_cast<size_t>(col * 4 + row)]);
}

Color colourOf(const Model& model, int material, const Material* tint) {
    if (material < 0) return {};
    const Model::MaterialInfo& m = model.materials()[static_cast<size_t>(material)];
    // The renderer's material recolours just the parts under this material name; the others keep
    // the model's own colour.
    if (tint && m.name == Model::kTintMaterial)
        return tint->getColor(Material::kBaseColor, m.baseColor);
    return m.baseColor;
}

// The entity's placement as a matrix in scene coordinates.
Model::Matrix placement(const Entity& e) {
    return composeMatrix(e.position(), e.rotation(), e.lossyScale());
}

}  // namespace

ModelBatches ModelBatches::gather(const Scene& scene) {
    ModelBatches out;
    // Maps to an index, not a pointer, because the batches move when their vector grows. For the
    // same reason a reference from batchFor holds just until the next batch is added.
    std::map<std::tuple<const Model*, int, int>, size_t> slots;
    auto batchFor = [&](const Model* m, int mesh, int prim) -> ModelBatch& {
        auto key = std::make_tuple(m, mesh, prim);
        auto it = slots.find(key);
        if (it == slots.end()) {
            it = slots.emplace(key, out.batches.size()).first;
            out.batches.push_back(ModelBatch{m, mesh, prim, {}});
        }
        return out.batches[it->second];
    };
    for (const auto& owned : scene.entities()) {
        const Entity& e = *owned;
        if (e.destroyed() || !e.activeInHierarchy()) continue;
        for (const MeshRenderer* r : e.getComponents<MeshRenderer>()) {
            const Model* model = r->model.get();
            if (!model || !r->isActiveAndEnabled() || flattened(e.lossyScale())) continue;
            const Model::Matrix world = placement(e);
            bool posed = false;
            float paletteBase = -1;
            std::unique_ptr<ModelPose> pose;
            for (size_t ni = 0; ni < model->nodes().size(); ++ni) {
                const Model::Node& node = model->nodes()[ni];
                if (node.mesh < 0) continue;
                Model::Matrix m = world;
                float base = -1;
                if (node.skin >= 0) {
                    // The pose is worked out at the first skinned node and shared by the
                    // renderer's later ones, so a model without skins never touches its animator.
                    if (!posed) {
                        pose = std::make_unique<ModelPose>(poseOf(e, *model, scene));
                        posed = true;
                    }
                    // Read before the push, so it is the index of this skin's first bone: with 30
                    // bones already stored, the base is 30.
                    paletteBase = static_cast<float>(out.bones());
                    pushPalette(pose->jointMatrices(node.skin), out.palette);
                    base = paletteBase;
                } else {
                    // A still node uses its rest matrix even when the model has an animator.
                    m = multiply(world, model->restMatrix(static_cast<int>(ni)));
                }
                const Model::Mesh& mesh = model->meshes()[static_cast<size_t>(node.mesh)];
                for (size_t pi = 0; pi < mesh.primitives.size(); ++pi) {
                    const Color c = colourOf(*model, mesh.primitives[pi].material, r->material());
                    // Tested before the batch is looked up, so an invisible primitive creates no
                    // empty batch.
                    if (c.a <= 0) continue;
                    ModelBatch& b = batchFor(model, node.mesh, static_cast<int>(pi));
                    // 16 matrix floats and these 5 make the 21 that kFloatsPerInstance counts; the
                    // drawer's attribute offsets rely on this order.
                    b.instances.insert(b.instances.end(), m.begin(), m.end());
                    b.instances.insert(b.instances.end(), {c.r, c.g, c.b, c.a, base});
                }
            }
        }
    }
    return out;
}

}  // namespace engine::render
