#include "engine/render/gl_renderer.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include "engine/camera/camera_director.h"
#include "engine/camera/focus_camera.h"
#include "engine/render/blob_shadow.h"
#include "engine/render/directional_light.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/engine/render/render_fixture.h"

using namespace engine;
using engine::testing::greenish;
using engine::testing::near;
using engine::testing::reddish;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

using engine::testing::ShadowQualityScope;

struct Render : engine::testing::RenderFixture {
    // A screen canvas (at the reference resolution, scaled to the frame) and one element on it.
    Entity& screenElement(const char* name, UiRect rectInPixels) {
        if (!screenCanvas) {
            screenCanvas = &scene.createEntity("Screen");
            Canvas& c = screenCanvas->addComponent<Canvas>();
            c.referenceResolution = {kWidth, kHeight};  // canvas units are pixels
        }
        Entity& e = scene.createEntity(name, screenCanvas);
        RectTransform& rt = e.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.sizeDelta = rectInPixels.size();
        rt.setAnchoredPosition(rectInPixels.min);
        return e;
    }
    int countPixels(const PixelImage& img, UiRect pixelsFromBottom, bool (*test)(Color)) const {
        int n = 0;
        for (int y = static_cast<int>(pixelsFromBottom.min.y); y < pixelsFromBottom.max.y; ++y)
            for (int x = static_cast<int>(pixelsFromBottom.min.x); x < pixelsFromBottom.max.x; ++x)
                if (test(img.at(x, kHeight - 1 - y))) ++n;
        return n;
    }
    Entity* screenCanvas = nullptr;
};

bool isBackground(Color c) {
    return near(c, Render::kBackground);
}
bool notBackground(Color c) {
    return !isBackground(c);
}

TEST_F(Render, AnEmptySceneIsTheCameraBackgroundEverywhere) {
    const PixelImage img = frame();
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    int off = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            off += isBackground(img.at(x, y)) && img.at(x, y).a == 1 ? 0 : 1;
    EXPECT_EQ(off, 0);
}

// A box right of and above the centre lands there in the picture, so neither axis is mirrored
// on the way from the scene's handedness to GL's.
TEST_F(Render, ABoxLandsOnItsProjectedPixels) {
    const Vec3 at{2, 1, 0};
    shape("box", MeshRenderer::Mesh::Box, at, {1, 1, 1}, material(kRed));
    const PixelImage img = frame();
    const auto [x, y] = pixelOf(at);
    EXPECT_GT(x, kWidth / 2);
    EXPECT_LT(y, kHeight / 2);
    EXPECT_TRUE(reddish(img.at(x, y)));
    // Just beyond its projected edge, and on the other side of the picture, the background.
    const auto [edgeX, edgeY] = pixelOf({at.x + 0.8f, at.y, -0.5f});
    EXPECT_TRUE(isBackground(img.at(edgeX, edgeY)));
    EXPECT_TRUE(isBackground(img.at(kWidth - x, y)));
}

// On a screen narrower than the camera's fitAspect the picture widens as worldToViewport says:
// the box is where the projection puts it, not where the unwidened view would.
TEST_F(Render, AWidenedViewDrawsWhereTheCameraProjects) {
    camera.fitAspect = 2;  // wider than the 4:3 target
    const Vec3 at{3, 1.5f, 0};
    shape("box", MeshRenderer::Mesh::Box, at, {1, 1, 1}, material(kRed));
    const PixelImage img = frame();
    const auto [x, y] = pixelOf(at);
    EXPECT_TRUE(reddish(img.at(x, y)));
    camera.fitAspect = 0;
    const auto [plainX, plainY] = pixelOf(at);
    EXPECT_GT(plainX - x, 6);
    EXPECT_TRUE(isBackground(img.at(plainX, plainY)));
}

TEST_F(Render, NearerShapesHideFartherOnesWhateverTheOrder) {
    shape("near", MeshRenderer::Mesh::Box, {0, 0, 0}, {1, 1, 1}, material(kRed));
    shape("far", MeshRenderer::Mesh::Box, {0, 0, 5}, {4, 4, 1}, material(kGreen));
    const PixelImage img = frame();
    const auto [cx, cy] = pixelOf({0, 0, 0});
    EXPECT_TRUE(reddish(img.at(cx, cy)));
    const auto [gx, gy] = pixelOf({1.5f, 0, 5});
    EXPECT_TRUE(greenish(img.at(gx, gy)));
}

TEST_F(Render, EveryPrimitiveDrawsAtItsContractSize) {
    struct Case {
        MeshRenderer::Mesh mesh;
        Vec3 inside, outside;  // entity-space points just within and beyond its extent
        Vec3 rotation;
    };
    const Case cases[] = {
        {MeshRenderer::Mesh::Box, {0.45f, 0, 0}, {0.6f, 0, 0}, {}},
        {MeshRenderer::Mesh::Sphere, {0.45f, 0, 0}, {0.6f, 0, 0}, {}},
        {MeshRenderer::Mesh::Cylinder, {0, 0.95f, 0}, {0, 1.1f, 0}, {}},
        {MeshRenderer::Mesh::Capsule, {0, 0.95f, 0}, {0, 1.1f, 0}, {}},
        {MeshRenderer::Mesh::Plane, {4.8f, 0, 0}, {5.3f, 0, 0}, {-90, 0, 0}},  // turned to face us
        {MeshRenderer::Mesh::Quad, {0.45f, 0, 0}, {0.6f, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        Entity& e = shape("shape", c.mesh, {0, 0, 0}, {1, 1, 1}, material(kRed));
        e.setEulerAngles(c.rotation);
        const PixelImage img = renderer->renderImage(scene, kWidth, kHeight);
        const auto [ix, iy] = pixelOf(e.transformPoint(c.inside));
        const auto [ox, oy] = pixelOf(e.transformPoint(c.outside));
        EXPECT_TRUE(reddish(img.at(ix, iy))) << static_cast<int>(c.mesh);
        EXPECT_TRUE(isBackground(img.at(ox, oy))) << static_cast<int>(c.mesh);
        scene.destroy(e);
        scene.update(0.01f);
    }
}

TEST_F(Render, RenderersSharingMeshAndMaterialAreOneDrawCall) {
    Material& red = material(kRed);
    Material& green = material(kGreen);
    RenderStats few, many;
    shape("a", MeshRenderer::Mesh::Box, {-1, 0, 0}, {0.2f, 0.2f, 0.2f}, red);
    shape("b", MeshRenderer::Mesh::Sphere, {1, 0, 0}, {0.2f, 0.2f, 0.2f}, green);
    frame(&few);
    for (int i = 0; i < 100; ++i) {
        const float x = -3 + 0.06f * static_cast<float>(i);
        shape("box", MeshRenderer::Mesh::Box, {x, -1, 0}, {0.05f, 0.05f, 0.05f}, red);
        shape("ball", MeshRenderer::Mesh::Sphere, {x, 1, 0}, {0.05f, 0.05f, 0.05f}, green);
    }
    frame(&many);
    // Each batch once into the shadow map and once into the picture.
    EXPECT_EQ(few.drawCalls, 4);
    EXPECT_EQ(many.drawCalls, few.drawCalls);
    EXPECT_EQ(many.meshInstances, 202);
}

TEST_F(Render, HiddenOrFlattenedRenderersAreNotDrawn) {
    Material& red = material(kRed);
    Entity& off = shape("inactive", MeshRenderer::Mesh::Box, {0, 0, 0}, {1, 1, 1}, red);
    off.setActive(false);
    shape("disabled", MeshRenderer::Mesh::Box, {0, 0, 0}, {1, 1, 1}, red)
        .getComponent<MeshRenderer>()
        ->setEnabled(false);
    shape("flat", MeshRenderer::Mesh::Box, {0, 0, 0}, {0, 1, 1}, red);
    RenderStats stats;
    const PixelImage img = frame(&stats);
    EXPECT_EQ(stats.meshInstances, 0);
    const auto [x, y] = pixelOf({0, 0, 0});
    EXPECT_TRUE(isBackground(img.at(x, y)));
}

TEST_F(Render, ABlobShadowDarkensTheGroundUnderItsEntity) {
    const ShadowQualityScope low(*renderer, GlRenderer::ShadowQuality::Blob);
    cameraEntity.setPosition({0, 10, 0});
    cameraEntity.setEulerAngles({90, 0, 0});  // straight down
    shape("floor", MeshRenderer::Mesh::Plane, {0, 0, 0}, {1, 1, 1}, material(kWhite));
    Entity& figure = scene.createEntity("figure");
    figure.setPosition({2, 1, 0});
    figure.addComponent<BlobShadow>().radius = 1;
    const PixelImage img = frame();
    const auto [x, y] = pixelOf({2, 0, 0});
    const auto [fx, fy] = pixelOf({-2, 0, 0});
    EXPECT_LT(img.at(x, y).r, img.at(fx, fy).r * 0.8f);
}

// A post over a white floor, the sun low from -x: where the map is drawn, the floor beyond the
// post (+x) is darker than the floor on the sun's side; a post that casts no shadows, or the
// blob setting, leaves it lit.
TEST_F(Render, TheShadowMapDarkensTheFloorBehindACasterOnly) {
    struct Case {
        const char* name;
        GlRenderer::ShadowQuality quality;
        bool casts;
        bool shadowed;
    } cases[] = {
        {"map", GlRenderer::ShadowQuality::Map, true, true},
        {"a post that casts none", GlRenderer::ShadowQuality::Map, false, false},
        {"blobs", GlRenderer::ShadowQuality::Blob, true, false},
    };
    cameraEntity.setPosition({0, 12, 0});
    cameraEntity.setEulerAngles({90, 0, 0});
    Entity& sun = scene.createEntity("sun");
    sun.addComponent<DirectionalLight>();
    sun.setEulerAngles({45, 90, 0});  // travelling towards +x and down
    shape("floor", MeshRenderer::Mesh::Plane, {0, 0, 0}, {2, 1, 2}, material(kWhite))
        .getComponent<MeshRenderer>()
        ->castShadows = false;
    Entity& post =
        shape("post", MeshRenderer::Mesh::Box, {0, 1, 0}, {0.5f, 2, 0.5f}, material(kRed));
    for (const Case& c : cases) {
        const ShadowQualityScope quality(*renderer, c.quality);
        post.getComponent<MeshRenderer>()->castShadows = c.casts;
        const PixelImage img = frame();
        const auto [bx, by] = pixelOf({1.2f, 0, 0});   // behind the post
        const auto [lx, ly] = pixelOf({-1.2f, 0, 0});  // on the sun's side
        const float behind = img.at(bx, by).r, lit = img.at(lx, ly).r;
        if (c.shadowed)
            EXPECT_LT(behind, lit * 0.85f) << c.name;
        else
            EXPECT_NEAR(behind, lit, 0.02f) << c.name;
    }
}

// A floor of the tiles surface seen from straight above: 2 m tiles from the world's origin, the
// one at (1, 1) in the base colour, its neighbour at (3, 1) in the pattern colour, a line on the
// edge between them.
TEST_F(Render, ATilesMaterialLaysTilesOfTwoTonesWithLines) {
    cameraEntity.setPosition({2, 3, 1});
    cameraEntity.setEulerAngles({90, 0, 0});
    Material& floor = material(kRed);
    floor.shader = Material::kTilesShader;
    floor.setColor(Material::kPatternColor, kGreen);
    floor.setColor(Material::kLineColor, Color{0, 0, 1, 1});
    shape("floor", MeshRenderer::Mesh::Plane, {2, 0, 1}, {1, 1, 1}, floor);
    const PixelImage img = frame();
    const auto [ax, ay] = pixelOf({1, 0, 1});
    const auto [bx, by] = pixelOf({3, 0, 1});
    const auto [lx, ly] = pixelOf({2, 0, 1});
    EXPECT_TRUE(reddish(img.at(ax, ay)));
    EXPECT_TRUE(greenish(img.at(bx, by)));
    const Color line = img.at(lx, ly);
    EXPECT_TRUE(line.b > 0.3f && line.r < line.b * 0.3f && line.g < line.b * 0.3f);
}

TEST_F(Render, HorizontalAndVerticalFillsLightTheirShareOfABar) {
    struct Case {
        Image::FillMethod method;
        float amount;
    };
    for (const Case c :
         {Case{Image::FillMethod::Horizontal, 0.5f}, Case{Image::FillMethod::Vertical, 0.25f},
          Case{Image::FillMethod::Radial360, 0.5f}}) {
        const UiRect bar{{20, 20}, {120, 100}};
        Entity& e = screenElement("bar", bar);
        Image& img = e.addComponent<Image>();
        img.color = kGreen;
        img.type = Image::Type::Filled;
        img.fillMethod = c.method;
        img.setFillAmount(c.amount);
        const PixelImage pic = frame();
        const int lit = countPixels(pic, bar, greenish);
        EXPECT_NEAR(lit, c.amount * 100 * 80, 100 * 80 * 0.03) << static_cast<int>(c.method);
        // The lit part is the one the method starts from.
        const Color start = c.method == Image::FillMethod::Horizontal ? pic.at(25, kHeight / 2)
                            : c.method == Image::FillMethod::Vertical ? pic.at(70, kHeight - 25)
                                                                      : pic.at(100, kHeight - 90);
        EXPECT_TRUE(greenish(start)) << static_cast<int>(c.method);
        scene.destroy(e);
        scene.update(0.01f);
    }
}

TEST_F(Render, RoundShapesLeaveTheirCornersEmpty) {
    for (const char* sprite : {"Circle", "Ring", "RoundedRect"}) {
        const UiRect r{{40, 20}, {120, 100}};
        Entity& e = screenElement(sprite, r);
        Image& img = e.addComponent<Image>();
        img.color = kGreen;
        img.sprite = sprite;
        const PixelImage pic = frame();
        EXPECT_TRUE(isBackground(pic.at(41, kHeight - 21))) << sprite;  // a corner
        EXPECT_TRUE(greenish(pic.at(80, kHeight - 22))) << sprite;      // top middle
        EXPECT_EQ(greenish(pic.at(80, kHeight - 60)), sprite != std::string("Ring")) << sprite;
        scene.destroy(e);
        scene.update(0.01f);
    }
}

TEST_F(Render, TextDrawsGlyphsInsideItsRectangleOnly) {
    const UiRect box{{30, 40}, {130, 80}};
    Entity& e = screenElement("label", box);
    Text& t = e.addComponent<Text>();
    t.text = "HIH";
    t.fontSize = 30;
    t.color = kWhite;
    const PixelImage pic = frame();
    const int inside = countPixels(pic, box, notBackground);
    const int everywhere = countPixels(pic, {{0, 0}, {kWidth, kHeight}}, notBackground);
    EXPECT_GT(inside, 150);
    EXPECT_EQ(everywhere, inside);

    t.text = "";
    EXPECT_EQ(countPixels(frame(), box, notBackground), 0);
}

TEST_F(Render, ScreenCanvasesScaleFromTheirReferenceResolution) {
    Entity& canvasEntity = scene.createEntity("Screen");
    canvasEntity.addComponent<Canvas>().matchWidthOrHeight = 0;  // 1080 wide -> 160 pixels
    Entity& e = scene.createEntity("square", &canvasEntity);
    RectTransform& rt = e.addComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.sizeDelta = {540, 540};  // half the reference width
    e.addComponent<Image>().color = kGreen;
    const PixelImage pic = frame();
    EXPECT_TRUE(greenish(pic.at(78, kHeight - 78)));
    EXPECT_TRUE(isBackground(pic.at(83, kHeight - 40)));
    EXPECT_EQ(platform.input.screenSize(), (Vec2{kWidth, kHeight}));  // put back
}

// A world canvas turned to look at the camera (as the game turns its labels) shows its front:
// a bar filled from the left grows from the left of the picture, from either side of it.
TEST_F(Render, AWorldCanvasLookingAtTheCameraReadsTheRightWayRound) {
    Entity& canvasEntity = scene.createEntity("label canvas");
    canvasEntity.addComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
    Entity& bar = scene.createEntity("bar", &canvasEntity);
    RectTransform& rt = bar.addComponent<RectTransform>();
    rt.sizeDelta = {4, 2};  // metres, the canvas unscaled
    Image& img = bar.addComponent<Image>();
    img.color = kGreen;
    img.type = Image::Type::Filled;
    img.setFillAmount(0.5f);
    for (const Vec3 eye : {Vec3{0, 0, -10}, Vec3{0, 0, 10}, Vec3{8, 3, 2}}) {
        cameraEntity.setPosition(eye);
        cameraEntity.lookAt({0, 0, 0});
        bar.lookAt(eye);
        const PixelImage pic = frame();
        const auto [cx, cy] = pixelOf({0, 0, 0});
        int leftLit = 0, rightLit = 0;
        for (int dx = 3; dx < 12; ++dx) {
            leftLit += greenish(pic.at(cx - dx, cy));
            rightLit += greenish(pic.at(cx + dx, cy));
        }
        EXPECT_GT(leftLit, 5) << eye.x << "," << eye.z;
        EXPECT_EQ(rightLit, 0) << eye.x << "," << eye.z;
    }
}

TEST_F(Render, AHigherFocusCameraChangesThePicture) {
    shape("red", MeshRenderer::Mesh::Box, {0, 0, 0}, {1, 1, 1}, material(kRed));
    shape("green", MeshRenderer::Mesh::Box, {20, 0, 0}, {1, 1, 1}, material(kGreen));
    auto focus = [&](const char* name, Vec3 at, int priority) -> FocusCamera& {
        Entity& e = scene.createEntity(name);
        e.setPosition(at);
        FocusCamera& f = e.addComponent<FocusCamera>();
        f.setPriority(priority);
        return f;
    };
    focus("onRed", {0, 0, -10}, 10);
    FocusCamera& onGreen = focus("onGreen", {20, 0, -10}, 5);
    scene.start();
    scene.update(1.0f / 60);
    EXPECT_TRUE(reddish(frame().at(kWidth / 2, kHeight / 2)));
    onGreen.setPriority(15);
    scene.update(1.0f / 60);
    EXPECT_TRUE(greenish(frame().at(kWidth / 2, kHeight / 2)));
}

TEST_F(Render, ACameraWithATargetTextureDrawsThereAndTellsItsHandlers) {
    shape("red", MeshRenderer::Mesh::Box, {0, 0, 0}, {3, 3, 1}, material(kRed));
    Ref<RenderTexture> target = renderer->getTemporary(64, 32, 16);
    ASSERT_TRUE(target);
    camera.targetTexture = target;
    PixelImage seen;
    const int id = renderer->addEndCameraRenderingHandler(
        [&](Camera&) { seen = renderer->readPixels(0, 0, 64, 32); });
    renderer->renderTargets(scene);
    renderer->removeEndCameraRenderingHandler(id);
    ASSERT_EQ(seen.width, 64);
    ASSERT_EQ(seen.height, 32);
    EXPECT_TRUE(reddish(seen.at(32, 16)));
    EXPECT_TRUE(isBackground(seen.at(1, 1)));

    renderer->releaseTemporary(target);
    EXPECT_FALSE(target);
    EXPECT_FALSE(camera.targetTexture);
}

TEST_F(Render, TemporaryTargetsOutsideTheDeviceLimitsAreRefused) {
    const int max = renderer->maxTargetSize();
    EXPECT_GE(max, 2048);
    for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {max + 1, 10}, {10, max + 1}})
        EXPECT_FALSE(renderer->getTemporary(w, h, 16)) << w << "x" << h;
    renderer->releaseTemporary({});  // nothing to release: nothing happens
}

TEST_F(Render, ReadPixelsOutsideTheTargetAreTransparentBlack) {
    frame();
    const PixelImage part = renderer->readPixels(kWidth - 2, -2, 4, 4);
    // Rows run from the top: row 1 is the target's bottom row, rows 2 and 3 lie below it.
    EXPECT_TRUE(isBackground(part.at(1, 1)));
    EXPECT_EQ(part.at(3, 1).a, 0);  // beyond the right edge
    EXPECT_EQ(part.at(1, 3).a, 0);  // below the bottom
}

// A renderer gives back to the driver everything it made (buffers, textures, programs, vertex
// arrays, targets), so a game that makes one again on the same context does not pile them up.
TEST_F(Render, ARendererReleasesItsDriverObjectsWhenDestroyed) {
    auto live = [] {
        int n = 0;
        for (GLuint id = 1; id < 4096; ++id)
            n += glIsBuffer(id) + glIsTexture(id) + glIsProgram(id) + glIsVertexArray(id) +
                 glIsFramebuffer(id) + glIsRenderbuffer(id);
        return n;
    };
    shape("box", MeshRenderer::Mesh::Box, {0, 0, 0}, {1, 1, 1}, material(kRed));
    const int before = live();
    {
        Result<std::unique_ptr<GlRenderer>> other = GlRenderer::create({});
        ASSERT_TRUE(other) << other.message();
        (*other)->renderImage(scene, 64, 48);  // its offscreen target too
        EXPECT_GT(live(), before);
    }
    EXPECT_EQ(live(), before);
}

}  // namespace
