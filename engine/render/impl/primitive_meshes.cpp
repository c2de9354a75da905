/*
 * Generates the vertices and 16-bit indices of the built-in shapes, all centred on the origin,
 * with a normal at each vertex. Box and flat shapes are put together from separate quads, while
 * round ones describe a side profile that lathe sweeps around the y axis. buildPrimitive is the
 * entry point and picks the shape and its size.
 */
#include "engine/render/impl/primitive_meshes.h"

#include <array>
#include <cmath>

namespace engine::render {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;  // around the round shapes
// A sphere has 13 rows of 25 vertices, 325 in all. Raising these counts must keep every mesh
// within the 65536 vertices a 16-bit index can reach.
constexpr int kRings = 12;     // pole to pole on a sphere

// Corners go in order around the edge and are split along a-c: with 4 vertices already present the
// indices are 4, 5, 6 and 4, 6, 7.
void quad(MeshData& m, MeshVertex a, MeshVertex b, MeshVertex c, MeshVertex d) {
    const auto base = static_cast<uint16_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.indices.insert(m.indices.end(),
                     {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2), base,
                      static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 3)});
}

MeshData box() {
    MeshData m;
    const float h = 0.5f;
    // Each face: normal n, and two axes u, v spanning it.
    const float faces[6][9] = {
        {1, 0, 0, 0, 0, 1, 0, 1, 0},   {-1, 0, 0, 0, 0, -1, 0, 1, 0}, {0, 1, 0, 1, 0, 0, 0, 0, 1},
        {0, -1, 0, 1, 0, 0, 0, 0, -1}, {0, 0, 1, -1, 0, 0, 0, 1, 0},  {0, 0, -1, 1, 0, 0, 0, 1, 0},
    };
    for (const auto& f : faces) {
        // Steps from the cube's centre along n, u and v, then halves. On the first face corner(-1,
        // 1) gives (0.5, 0.5, -0.5). Faces share no vertices, which keeps each normal flat.
        auto corner = [&](float su, float sv) {
            return MeshVertex{(f[0] + su * f[3] + sv * f[6]) * h,
                              (f[1] + su * f[4] + sv * f[7]) * h,
                              (f[2] + su * f[5] + sv * f[8]) * h,
                              f[0],
                              f[1],
                              f[2]};
        };
        quad(m, corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
    }
    return m;
}

// A surface of revolution about +y from a profile of (radius, height, normal radius, normal
// height) points, bottom to top.
MeshData lathe(const std::vector<std::array<float, 4>>& profile) {
    MeshData m;
    const int rows = static_cast<int>(profile.size());
    // The <= repeats the first column at a full turn, so the last segment can use s + 1 without
    // wrapping round.
    for (const auto& p : profile)
        for (int s = 0; s <= kSegments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / kSegments;
            const float c = std::cos(a), sn = std::sin(a);
            m.vertices.push_back({p[0] * c, p[1], p[0] * sn, p[2] * c, p[3], p[2] * sn});
        }
    const int stride = kSegments + 1;
    for (int r = 0; r + 1 < rows; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // a and b lie on row r, c and d right above them on the next: r = 1, s = 2 gives 27,
            // 28, 52, 53. A profile of fewer than two points makes no triangles.
            const auto a = static_cast<uint16_t>(r * stride + s);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + stride);
            const auto d = static_cast<uint16_t>(c + 1);
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    return m;
}

// Adds steps + 1 points, both ends included. Angle 0 is level with the centre and -pi/2 is
// straight below, so a rising angle keeps the bottom-to-top order lathe expects. The normal is the
// bare direction, already of unit length.
void appendArc(std::vector<std::array<float, 4>>& profile, float radius, float centreY,
               float fromAngle, float toAngle, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float a = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / steps;
        profile.push_back(
            {radius * std::cos(a), centreY + radius * std::sin(a), std::cos(a), std::sin(a)});
    }
}

MeshData sphere() {
    std::vector<std::array<float, 4>> profile;
    // At each pole the whole row shrinks to practically one point, so one triangle of each segment
    // there has next to no area.
    appendArc(profile, 0.5f, 0, -kPi / 2, kPi / 2, kRings);
    return lathe(profile);
}

MeshData capsule() {
    std::vector<std::array<float, 4>> profile;
    // The lower half ends at height -0.5 and the upper starts at 0.5, both with level normals, so
    // the band lathe puts between them is the straight side. The total height is 2.
    appendArc(profile, 0.5f, -0.5f, -kPi / 2, 0, kRings / 2);
    appendArc(profile, 0.5f, 0.5f, 0, kPi / 2, kRings / 2);
    return lathe(profile);
}

MeshData cylinder() {
    MeshData m = lathe({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}});
    // Caps get their own rim vertices, because the side's normals point outwards and these point
    // along y; sharing them would smooth the edge.
    for (float y : {-1.0f, 1.0f}) {  // the caps
        const auto centre = static_cast<uint16_t>(m.vertices.size());
        m.vertices.push_back({0, y, 0, 0, y, 0});
        for (int s = 0; s <= kSegments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / kSegments;
            m.vertices.push_back({0.5f * std::cos(a), y, 0.5f * std::sin(a), 0, y, 0});
        }
        // The rim follows its centre directly: the first cap's centre is vertex 50, so its
        // triangles run from 50, 51, 52 to 50, 74, 75.
        for (int s = 0; s < kSegments; ++s)
            m.indices.insert(m.indices.end(), {centre, static_cast<uint16_t>(centre + 1 + s),
                                               static_cast<uint16_t>(centre + 2 + s)});
    }
    return m;
}

// Lies in the xz plane with its normal up, or stands in the xy plane with its normal along -z.
// `half` is half a side, so 5 makes a 10 by 10 plane.
MeshData plane(float half, bool facingUp) {
    MeshData m;
    if (facingUp)
        quad(m, {-half, 0, -half, 0, 1, 0}, {half, 0, -half, 0, 1, 0}, {half, 0, half, 0, 1, 0},
             {-half, 0, half, 0, 1, 0});
    else
        quad(m, {-half, -half, 0, 0, 0, -1}, {half, -half, 0, 0, 0, -1}, {half, half, 0, 0, 0, -1},
             {-half, half, 0, 0, 0, -1});
    return m;
}

}  // namespace

MeshData buildPrimitive(MeshRenderer::Mesh mesh) {
    switch (mesh) {
        case MeshRenderer::Mesh::Box:
            return box();
        case MeshRenderer::Mesh::Sphere:
            return sphere();
        case MeshRenderer::Mesh::Cylinder:
            return cylinder();
        case MeshRenderer::Mesh::Capsule:
            return capsule();
        case MeshRenderer::Mesh::Plane:
            return plane(5, true);
        case MeshRenderer::Mesh::Quad:
            return plane(0.5f, false);
    }
    // Reached only by a value outside the cases above, which is drawn as a box.
    return box();
}

}  // namespace engine::render
