#include "engine/render/impl/shadow_frustum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

using engine::render::ShadowFrustum;

namespace {

// A camera high over the ground looking down and ahead, as the game's follow camera does.
glm::mat4 cameraAt(glm::vec3 eye) {
    const glm::mat4 view = glm::lookAt(eye, eye + glm::vec3(0, -16, 10), glm::vec3(0, 1, 0));
    return glm::perspective(glm::radians(35.0f), 9.0f / 16.0f, 0.3f, 200.0f) * view;
}

glm::vec3 toClip(const glm::mat4& m, glm::vec3 p) {
    const glm::vec4 c = m * glm::vec4(p, 1);
    return glm::vec3(c) / c.w;
}

// Where the camera's picture at (x, y) in [-1, 1] meets the ground.
glm::vec3 groundAt(const glm::mat4& camera, float x, float y) {
    const glm::mat4 inverse = glm::inverse(camera);
    glm::vec4 a = inverse * glm::vec4(x, y, -1, 1), b = inverse * glm::vec4(x, y, 1, 1);
    const glm::vec3 from = glm::vec3(a) / a.w, to = glm::vec3(b) / b.w;
    const float t = from.y / (from.y - to.y);
    return from + (to - from) * t;
}

const glm::vec3 kToLight = glm::normalize(glm::vec3(-0.5f, 1.2f, -0.8f));

TEST(ShadowFrustum, EveryGroundPointInThePictureAndWhatShadowsItFallInsideTheMap) {
    const glm::mat4 camera = cameraAt({3, 16, -10});
    const glm::mat4 light = ShadowFrustum{}.viewProjection(camera, kToLight);
    for (float x = -1; x <= 1.001f; x += 0.25f)
        for (float y = -1; y <= 1.001f; y += 0.25f) {
            const glm::vec3 ground = groundAt(camera, x, y);
            // The ground point, and a caster 3 m up the ray towards the sun.
            for (const glm::vec3 p : {ground, ground + kToLight * (3 / kToLight.y)}) {
                const glm::vec3 c = toClip(light, p);
                EXPECT_LE(std::fabs(c.x), 1.0f) << x << " " << y;
                EXPECT_LE(std::fabs(c.y), 1.0f) << x << " " << y;
                EXPECT_LE(std::fabs(c.z), 1.0f) << x << " " << y;
            }
        }
}

// Moving the camera slides the map by whole texels, so the edges of shadows keep still.
TEST(ShadowFrustum, AMovingCameraMovesTheMapByWholeTexels) {
    const ShadowFrustum frustum;
    const glm::vec3 fixedPoint{1.3f, 0, 2.7f};
    auto texel = [&](glm::vec3 eye) {
        const glm::vec3 c = toClip(frustum.viewProjection(cameraAt(eye), kToLight), fixedPoint);
        return glm::vec2(c.x + 1, c.y + 1) * 0.5f * static_cast<float>(frustum.mapSize);
    };
    const glm::vec2 before = texel({0, 16, -10});
    for (const glm::vec3 eye : {glm::vec3(0.013f, 16, -10), glm::vec3(0.37f, 16, -9.71f)}) {
        const glm::vec2 after = texel(eye);
        const glm::vec2 step = after - before;
        EXPECT_NEAR(step.x, std::round(step.x), 0.02f);
        EXPECT_NEAR(step.y, std::round(step.y), 0.02f);
    }
}

}  // namespace
