#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/render/directional_light.h"
#include "engine/render/model.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;
using engine::testing::ShadowQualityScope;

namespace {

// A generated figure, walking, in front of a floor plane; the camera a few metres away.
struct ModelRender : engine::testing::RenderFixture {
    std::unique_ptr<Model> figure;
    AnimatorController walking;

    void SetUp() override {
        RenderFixture::SetUp();
        engine::Result<std::unique_ptr<Model>> read =
            Model::readFile(std::string(VENUE_CONTENT_DIR) + "/models/player.glb");
        ASSERT_TRUE(read) << read.message();
        figure = std::move(*read);
        walking.model = Ref<Model>(figure.get());
        walking.states = {{"idle", "idle", true}, {"walk", "walk", true}};
        walking.transitions = {{"idle", "walk", {{"walk", true}}, "", false, -1}};
        cameraEntity.setPosition({0, 1, -4});
        shape("Floor", MeshRenderer::Mesh::Plane, {0, 0, 0}, {1, 1, 1},
              material({0.3f, 0.6f, 0.3f, 1}));
    }

    Entity& walker(Vec3 at) {
        Entity& e = scene.createEntity("Walker");
        e.setPosition(at);
        e.setEulerAngles({0, 90, 0});  // side on, so the legs swing across the picture
        e.addComponent<MeshRenderer>().model = Ref<Model>(figure.get());
        Animator& a = e.addComponent<Animator>();
        a.controller = Ref<AnimatorController>(&walking);
        a.setBool("walk", true);
        return e;
    }

    void stepFor(double seconds) {
        while (scene.time() < seconds - 1e-9) scene.update(1.0f / 60.0f);
    }
};

bool same(Color a, Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST_F(ModelRender, TwoFramesOfAWalkingFigureDifferInsideItAndNotOnTheFloorAround) {
    scene.start();
    const PixelImage floorOnly = frame();
    walker({0, 0, 0});
    stepFor(0.1);
    const PixelImage a = frame();
    stepFor(0.5);  // half a stride later: the other leg forward
    const PixelImage b = frame();

    int figurePixels = 0, changed = 0, floorChanged = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool onFigure =
                !same(a.at(x, y), floorOnly.at(x, y)) || !same(b.at(x, y), floorOnly.at(x, y));
            const bool differs = !same(a.at(x, y), b.at(x, y));
            figurePixels += onFigure;
            changed += onFigure && differs;
            floorChanged += !onFigure && differs;
        }
    EXPECT_GT(figurePixels, 200);           // the figure is there, at a readable size
    EXPECT_GT(changed, figurePixels / 20);  // and its limbs moved
    EXPECT_EQ(floorChanged, 0);
}

TEST_F(ModelRender, ManyFiguresOfOneModelDrawInTheSameCalls) {
    scene.start();
    walker({0, 0, 0});
    RenderStats one;
    frame(&one);
    for (int i = 1; i < 12; ++i) walker({-2.5f + 0.45f * static_cast<float>(i), 0, 1.5f});
    stepFor(0.3);
    RenderStats many;
    frame(&many);
    EXPECT_EQ(many.drawCalls, one.drawCalls);
    EXPECT_EQ(many.modelInstances, 12 * one.modelInstances);
}

// A model without an animator stands in its rest pose; a headless run reads no pose at all.
TEST_F(ModelRender, AFigureWithoutAnAnimatorStandsAtRest) {
    Entity& e = scene.createEntity("Statue");
    e.addComponent<MeshRenderer>().model = Ref<Model>(figure.get());
    scene.start();
    const PixelImage a = frame();
    stepFor(0.4);
    const PixelImage b = frame();
    int differ = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) differ += !same(a.at(x, y), b.at(x, y));
    EXPECT_EQ(differ, 0);
}

// A figure under a slab that hides the sun from it (the sun behind the camera, high): with the
// shadow map the figure is darker than when the slab casts nothing; in the blob setting the
// slab changes nothing.
TEST_F(ModelRender, AFigureInTheShadowOfASlabIsDarkerOnlyWithTheShadowMap) {
    using Quality = GlRenderer::ShadowQuality;
    Entity& sun = scene.createEntity("Sun");
    sun.addComponent<DirectionalLight>();
    sun.setEulerAngles({45, 0, 0});  // travelling along +z and down
    Entity& slab =
        shape("Slab", MeshRenderer::Mesh::Box, {0, 3, -2}, {2, 0.1f, 2}, material({1, 1, 1, 1}));
    MeshRenderer& slabRenderer = *slab.getComponent<MeshRenderer>();
    slabRenderer.castShadows = false;
    scene.start();
    const ShadowQualityScope map(*renderer, Quality::Map);
    const PixelImage floorOnly = frame();
    Entity& statue = scene.createEntity("Statue");
    statue.addComponent<MeshRenderer>().model = Ref<Model>(figure.get());
    const PixelImage lit = frame();

    // The mean brightness over the figure's pixels in a picture.
    auto figureBrightness = [&](const PixelImage& img) {
        double sum = 0;
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!same(lit.at(x, y), floorOnly.at(x, y))) {
                    const Color c = img.at(x, y);
                    sum += c.r + c.g + c.b;
                    ++count;
                }
        return count > 0 ? sum / count : 0.0;
    };
    ASSERT_GT(figureBrightness(lit), 0.1);

    struct Case {
        const char* name;
        Quality quality;
        bool darker;
    } cases[] = {{"map", Quality::Map, true}, {"blobs", Quality::Blob, false}};
    for (const Case& c : cases) {
        const ShadowQualityScope quality(*renderer, c.quality);
        slabRenderer.castShadows = false;
        const double open = figureBrightness(frame());
        slabRenderer.castShadows = true;
        const double shaded = figureBrightness(frame());
        if (c.darker)
            EXPECT_LT(shaded, open * 0.85) << c.name;
        else
            EXPECT_NEAR(shaded, open, 0.02) << c.name;
    }
}

}  // namespace
