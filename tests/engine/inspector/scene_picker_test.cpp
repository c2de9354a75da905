// Choosing an entity by clicking the view: the main camera's ray against colliders and the
// bounds of what is drawn, the nearest winning.
#include "engine/inspector/scene_picker.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/camera/camera.h"
#include "engine/core/platform.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"

namespace {

using engine::Entity;
using engine::MeshRenderer;
using engine::ScenePicker;
using engine::Vec3;

// SetUp builds one small room for the tests that use this fixture. The camera pointer is null
// until then, so screenOf may only be called after SetUp. The points eye and lamp are kept as
// members because the tests work out directions from them.
struct ScenePickerTest : ::testing::Test {
    engine::Platform platform;
    engine::Scene scene{platform};
    engine::Camera* camera = nullptr;
    const Vec3 eye{0, 10, -10};
    const Vec3 lamp{2, 0.5f, 0};

    // Gives the entity a mesh and no collider, so it can only be picked by its drawn bounds; solid
    // below does the reverse.
    Entity& drawn(const std::string& name, Vec3 at, MeshRenderer::Mesh mesh) {
        Entity& e = scene.createEntity(name);
        e.setPosition(at);
        e.addComponent<MeshRenderer>().mesh = mesh;
        return e;
    }
    Entity& solid(const std::string& name, Vec3 at) {
        Entity& e = scene.createEntity(name);
        e.setPosition(at);
        e.addComponent<engine::BoxCollider>();
        return e;
    }
    void SetUp() override {
        platform.input.setScreenSize({540, 960});
        scene.start();
        Entity& cam = scene.createEntity("Camera");
        // ScenePicker::pick is handed only the scene and a point, so the tag marks which camera
        // its ray comes from.
        cam.setTag(engine::Camera::kMainCameraTag);
        cam.setPosition(eye);
        // Must follow setPosition, as the direction to the origin depends on where the camera
        // stands: from (0, 10, -10) it looks down at 45 degrees.
        cam.lookAt({0, 0, 0});
        camera = &cam.addComponent<engine::Camera>();
        drawn("Floor", {0, 0, 0}, MeshRenderer::Mesh::Plane);  // 10 x 10 at y = 0
        solid("Crate", {-2, 0.5f, 0});                         // a collider, nothing drawn
        drawn("Lamp", lamp, MeshRenderer::Mesh::Box);
        // Half way from eye to lamp is (1, 5.25, -5), on the same ray as the lamp but at half the
        // distance, so a click on the lamp must give the Shield.
        drawn("Shield", eye + (lamp - eye) * 0.5f, MeshRenderer::Mesh::Sphere);  // on the way
        drawn("Hidden", {-2, 0.5f, 3}, MeshRenderer::Mesh::Box).setActive(false);
        solid("Off", {2, 0.5f, 3}).getComponent<engine::BoxCollider>()->setEnabled(false);
    }
    engine::Vec2 screenOf(Vec3 world) const { return camera->worldToScreen(world); }
};

TEST_F(ScenePickerTest, TheNearestColliderOrDrawnBoundsUnderThePointWins) {
    struct Case {
        const char* what;
        engine::Vec2 screen;
        const char* picked;  // null: nothing
    };
    // Points are projected from world positions, so they follow the camera's settings. The ray
    // through the Hidden box at (-2, 0.5, 3) goes on to meet y = 0 near (-2.1, 0, 3.7), still on
    // the floor, which reaches 5 each way.
    const Case cases[] = {
        {"a collider with nothing drawn", screenOf({-2, 0.5f, 0}), "Crate"},
        {"what is drawn in front of another", screenOf(lamp), "Shield"},
        {"bare floor", screenOf({-3, 0, -3}), "Floor"},
        {"an inactive entity is looked through", screenOf({-2, 0.5f, 3}), "Floor"},
        {"a disabled collider is looked through", screenOf({2, 0.5f, 3}), "Floor"},
        {"the sky", {270, 955}, nullptr},
    };
    for (const Case& c : cases) {
        const auto pick = ScenePicker::pick(scene, c.screen);
        if (!c.picked) {
            // The message reads pick->entity only when the expectation fails, which is just when
            // there is a pick to read.
            EXPECT_FALSE(pick) << c.what << ": " << pick->entity->name();
            continue;
        }
        ASSERT_TRUE(pick) << c.what;
        EXPECT_EQ(pick->entity->name(), c.picked) << c.what;
    }
}

TEST_F(ScenePickerTest, TheRayThroughAPointPassesThroughWhatIsSeenThere) {
    const ScenePicker::Ray ray = ScenePicker::rayThrough(*camera, screenOf(lamp));
    const Vec3 toLamp = (lamp - eye).normalized();
    // For two unit vectors the dot product is the cosine of the angle between them, so 1 means the
    // same direction. The length check below is needed too, since a longer vector could reach 1 at
    // a slant.
    EXPECT_NEAR(engine::dot(ray.direction, toLamp), 1.0f, 1e-5f);
    EXPECT_NEAR(ray.direction.length(), 1.0f, 1e-5f);
}

// Does without the fixture, which would add a camera. The scene does hold a collider, so it is not
// empty when the pick returns nothing.
TEST(ScenePickerWithoutCamera, PicksNothing) {
    engine::Platform platform;
    engine::Scene scene{platform};
    scene.start();
    scene.createEntity("Box").addComponent<engine::BoxCollider>();
    EXPECT_FALSE(ScenePicker::pick(scene, {10, 10}));
}

}  // namespace
