/*
 * Finds the entity under a screen point by casting one ray from the main camera. pick builds the
 * ray with rayThrough, then lets the physics hit and the bounds of the active renderers compete on
 * distance. The bounds are boxes in the entity's own space, fixed for primitives and gathered from
 * vertices for models, and hitLocalBox brings the ray into that space to test them. Distances stay
 * in world units throughout, which makes the candidates comparable.
 */
#include "engine/inspector/scene_picker.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/camera/camera.h"
#include "engine/core/entity.h"
#include "engine/core/scene.h"
#include "engine/math/angles.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"

namespace engine {
namespace {

constexpr float kFlat = 0.005f;  // half the thickness given to planes and quads

struct Box {
    Vec3 lo, hi;
};

// A primitive mesh's bounds about its entity's origin (see MeshRenderer).
Box primitiveBox(MeshRenderer::Mesh mesh) {
    switch (mesh) {
        case MeshRenderer::Mesh::Cylinder:
        case MeshRenderer::Mesh::Capsule:
            return {{-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}};
        case MeshRenderer::Mesh::Plane:
            return {{-5, -kFlat, -5}, {5, kFlat, 5}};
        case MeshRenderer::Mesh::Quad:
            return {{-0.5f, -0.5f, -kFlat}, {0.5f, 0.5f, kFlat}};
        case MeshRenderer::Mesh::Box:
        case MeshRenderer::Mesh::Sphere:
            break;
    }
    return {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
}

// The matrix is column-major, with the translation in elements 12 to 14. The bottom row is
// ignored, so m must be affine.
Vec3 transformed(const Model::Matrix& m, Vec3 p) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Every mesh vertex at its node's rest placement; empty (lo above hi) for a model of no meshes.
Box modelBox(const Model& model) {
    const float far = std::numeric_limits<float>::max();
    Box box{{far, far, far}, {-far, -far, -far}};
    for (size_t n = 0; n < model.nodes().size(); ++n) {
        const Model::Node& node = model.nodes()[n];
        if (node.mesh < 0 || static_cast<size_t>(node.mesh) >= model.meshes().size()) continue;
        const Model::Matrix m = model.restMatrix(static_cast<int>(n));
        for (const Model::Primitive& p : model.meshes()[static_cast<size_t>(node.mesh)].primitives)
            for (size_t i = 0; i + 2 < p.positions.size(); i += 3) {
                const Vec3 v =
                    transformed(m, {p.positions[i], p.positions[i + 1], p.positions[i + 2]});
                box.lo = {std::min(box.lo.x, v.x), std::min(box.lo.y, v.y),
                          std::min(box.lo.z, v.z)};
                box.hi = {std::max(box.hi.x, v.x), std::max(box.hi.y, v.y),
                          std::max(box.hi.z, v.z)};
            }
    }
    return box;
}

bool hasZeroAxis(Vec3 s) {
    return s.x == 0 || s.y == 0 || s.z == 0;
}

}  // namespace

ScenePicker::Ray ScenePicker::rayThrough(const Camera& camera, Vec2 screen) {
    const Vec2 viewport = camera.screenToViewport(screen);
    const float halfHeight = std::tan(camera.verticalFieldOfView() * 0.5f * kDegToRad);
    // Maps the viewport's 0..1 to -1..1 on a plane one unit ahead. With a 60 degree field of view
    // and aspect 2, the middle of the right edge gives about (1.155, 0, 1).
    const Vec3 local{(viewport.x * 2 - 1) * halfHeight * camera.aspect(),
                     (viewport.y * 2 - 1) * halfHeight, 1};
    const Entity& e = camera.entity();
    return {e.position(), (e.rotation() * local).normalized()};
}

std::optional<float> ScenePicker::hitLocalBox(const Entity& entity, const Ray& ray, Vec3 lo,
                                              Vec3 hi) {
    if (hasZeroAxis(entity.lossyScale())) return std::nullopt;
    // The transform is affine, so a point's distance along the ray is the same in both spaces.
    const Vec3 origin = entity.inverseTransformPoint(ray.origin);
    // Must stay unnormalised: under a uniform scale of 2 its length is 0.5, and that keeps the
    // distances below in world units.
    const Vec3 along = entity.inverseTransformPoint(ray.origin + ray.direction) - origin;
    const float o[3] = {origin.x, origin.y, origin.z}, d[3] = {along.x, along.y, along.z};
    const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    float nearest = 0, farthest = std::numeric_limits<float>::max();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces would divide by zero; it either lies between them
        // all along or misses the box.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < l[axis] || o[axis] > h[axis]) return std::nullopt;
            continue;
        }
        // Where the ray crosses the two faces: from -3 with d = 1, faces at -0.5 and 0.5 give 2.5
        // and 3.5. The ray is inside the box only where the intervals of all three axes overlap.
        float t0 = (l[axis] - o[axis]) / d[axis], t1 = (h[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        // Because nearest starts at 0, a box wholly behind the origin leaves farthest negative and
        // is rejected.
        nearest = std::max(nearest, t0);
        farthest = std::min(farthest, t1);
        if (nearest > farthest) return std::nullopt;
    }
    return nearest;
}

std::optional<ScenePicker::Pick> ScenePicker::pick(Scene& scene, Vec2 screen) {
    const Camera* camera = Camera::main(scene);
    if (!camera) return std::nullopt;
    const Ray ray = rayThrough(*camera, screen);
    std::optional<Pick> best;
    // Only a strictly nearer candidate replaces the best, so on a tie the earlier one stays, and
    // the collider is offered first.
    auto consider = [&best](Entity& e, float distance) {
        if (!best || distance < best->distance) best = Pick{&e, distance};
    };
    if (PhysicsWorld* physics = scene.findSystem<PhysicsWorld>()) {
        RaycastHit hit;
        if (physics->raycast(ray.origin, ray.direction, camera->farClip, ~0u, &hit, true) &&
            hit.collider)
            consider(hit.collider->entity(), hit.distance);
    }
    for (MeshRenderer* r : scene.componentsOf<MeshRenderer>()) {
        if (!r->isActiveAndEnabled() || r->entity().destroyed()) continue;
        Box box = primitiveBox(r->mesh);
        if (const Model* model = r->model.get()) box = modelBox(*model);
        // A model without vertices has inverted bounds, which the swap in hitLocalBox could take
        // for a huge box.
        if (box.lo.x > box.hi.x) continue;
        if (std::optional<float> t = hitLocalBox(r->entity(), ray, box.lo, box.hi))
            consider(r->entity(), *t);
    }
    return best;
}

}  // namespace engine
