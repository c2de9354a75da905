#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/camera.h"
#include "engine/core/scene.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/pixel_image.h"

namespace engine::testing {

// One offscreen GL context and renderer for a whole test program: making a context is slow.
struct OffscreenRenderer {
    std::unique_ptr<OffscreenContext> context;
    std::unique_ptr<GlRenderer> renderer;
    std::string error;

    static OffscreenRenderer& shared() {
        static OffscreenRenderer r = [] {
            OffscreenRenderer made;
            Result<std::unique_ptr<OffscreenContext>> context = OffscreenContext::create();
            if (!context) {
                made.error = context.message();
                return made;
            }
            made.context = std::move(*context);
            Result<std::unique_ptr<GlRenderer>> renderer = GlRenderer::create({});
            if (renderer)
                made.renderer = std::move(*renderer);
            else
                made.error = renderer.message();
            return made;
        }();
        return r;
    }
};

// A scene with a main camera at (0, 0, -10) looking along +z, 60 degrees high, on a dark blue
// background, and helpers to place coloured shapes and read pixels.
struct RenderFixture : ::testing::Test {
    static constexpr int kWidth = 160, kHeight = 120;
    static constexpr Color kBackground{0.1f, 0.2f, 0.4f, 1};

    Platform platform;
    Scene scene{platform};
    Entity& cameraEntity = scene.createEntity("Main Camera");
    Camera& camera = cameraEntity.addComponent<Camera>();
    std::vector<std::unique_ptr<Material>> materials;
    GlRenderer* renderer = nullptr;

    void SetUp() override {
        OffscreenRenderer& r = OffscreenRenderer::shared();
        ASSERT_TRUE(r.renderer) << "no offscreen renderer: " << r.error;
        renderer = r.renderer.get();
        platform.render = renderer;
        platform.input.setScreenSize({kWidth, kHeight});
        cameraEntity.setTag(Camera::kMainCameraTag);
        cameraEntity.setPosition({0, 0, -10});
        camera.backgroundColor = kBackground;
    }

    Material& material(Color color) {
        materials.push_back(std::make_unique<Material>());
        materials.back()->setColor(Material::kBaseColor, color);
        return *materials.back();
    }
    Entity& shape(const char* name, MeshRenderer::Mesh mesh, Vec3 at, Vec3 scale, Material& m) {
        Entity& e = scene.createEntity(name);
        e.setPosition(at);
        e.setLocalScale(scale);
        MeshRenderer& r = e.addComponent<MeshRenderer>();
        r.mesh = mesh;
        r.setMaterial(&m);
        return e;
    }
    PixelImage frame(RenderStats* stats = nullptr) {
        return renderer->renderImage(scene, kWidth, kHeight, stats);
    }
    // The pixel a world point lands on (x from the left, y from the top).
    std::pair<int, int> pixelOf(Vec3 world) const {
        const Vec3 v = camera.worldToViewport(world);
        return {static_cast<int>(v.x * kWidth), static_cast<int>((1 - v.y) * kHeight)};
    }
};

// Sets the shared renderer's shadows for one test and puts them back.
struct ShadowQualityScope {
    GlRenderer& renderer;
    GlRenderer::ShadowQuality saved;
    ShadowQualityScope(GlRenderer& r, GlRenderer::ShadowQuality q)
        : renderer(r), saved(r.shadowQuality()) {
        r.setShadowQuality(q);
    }
    ~ShadowQualityScope() { renderer.setShadowQuality(saved); }
};

inline bool near(Color a, Color b, float tolerance = 0.02f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Red clearly ahead of green and blue, whatever the light did to its brightness.
inline bool reddish(Color c) {
    return c.r > 0.3f && c.g < c.r * 0.3f && c.b < c.r * 0.3f;
}
inline bool greenish(Color c) {
    return c.g > 0.3f && c.r < c.g * 0.3f && c.b < c.g * 0.3f;
}

}  // namespace engine::testing
