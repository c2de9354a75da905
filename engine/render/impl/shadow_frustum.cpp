#include "engine/render/impl/shadow_frustum.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace engine::render {
namespace {

glm::vec3 unproject(const glm::mat4& inverse, float x, float y, float z) {
    const glm::vec4 p = inverse * glm::vec4(x, y, z, 1);
    return glm::vec3(p) / p.w;
}

// Where the ray from `from` through `to` meets the height y, if it does within `limit` metres;
// otherwise the point `limit` along the ray when the ray never comes down (or up) to it.
bool meet(glm::vec3 from, glm::vec3 to, float y, float limit, glm::vec3& out) {
    const glm::vec3 dir = glm::normalize(to - from);
    if (std::fabs(dir.y) > 1e-6f) {
        const float t = (y - from.y) / dir.y;
        if (t >= 0) {
            out = from + dir * std::min(t, limit);
            return true;
        }
    }
    out = from + dir * limit;
    return true;
}

}  // namespace

glm::mat4 ShadowFrustum::viewProjection(const glm::mat4& cameraViewProjection,
                                        glm::vec3 toLight) const {
    const glm::mat4 inverse = glm::inverse(cameraViewProjection);
    std::vector<glm::vec3> points;
    for (float x : {-1.0f, 1.0f})
        for (float y : {-1.0f, 1.0f}) {
            const glm::vec3 nearPoint = unproject(inverse, x, y, -1);
            const glm::vec3 farPoint = unproject(inverse, x, y, 1);
            for (float h : {groundY, groundY + casterHeight}) {
                glm::vec3 p;
                if (meet(nearPoint, farPoint, h, maxDistance, p)) points.push_back(p);
            }
        }

    const glm::vec3 light = glm::normalize(toLight);
    const glm::vec3 up = std::fabs(light.z) < 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    const glm::mat4 view = glm::lookAt(glm::vec3(0), -light, up);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& p : points) {
        const glm::vec3 v = glm::vec3(view * glm::vec4(p, 1));
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // A square of whole texels, its corner snapped to the texel grid.
    // The side in half metres, so that it only changes when the view does.
    const float side = std::ceil(std::max({hi.x - lo.x, hi.y - lo.y, 1.0f}) * 2) / 2;
    const float texel = side / static_cast<float>(std::max(mapSize - 1, 1));
    const float x0 = std::floor(lo.x / texel) * texel, y0 = std::floor(lo.y / texel) * texel;
    const float extent = texel * static_cast<float>(std::max(mapSize, 2));
    // The eye looks down -z: the box runs from the point nearest the sun plus the reach to the
    // farthest.
    const glm::mat4 projection =
        glm::ortho(x0, x0 + extent, y0, y0 + extent, -hi.z - casterReach, -lo.z + 0.5f);
    return projection * view;
}

}  // namespace engine::render
