#include "engine/camera/camera.h"

#include <gtest/gtest.h>

#include "engine/camera/camera_components.h"
#include "engine/camera/camera_director.h"
#include "engine/camera/focus_camera.h"
#include "engine/core/scene.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/content_library.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/expect_near.h"
#include "tests/support/frame_length.h"

using namespace engine;

namespace {

using engine::testing::kFrame;

using engine::testing::expectNear;

// The main camera and three focus cameras: the gameplay one at 10, a room one and a decoration
// one resting at 5 that the game raises to 15 to take the view.
struct DirectorFixture : ::testing::Test {
    Platform platform;
    Scene scene{platform};
    Entity& mainEntity = scene.createEntity("Main Camera");
    Camera& main = mainEntity.addComponent<Camera>();
    FocusCamera& gameplay = focus("gameplay", 10, {0, 20, -10});
    FocusCamera& room = focus("room", 5, {30, 8, 4});
    FocusCamera& decoration = focus("decoration", 5, {-12, 6, 9});
    CameraDirector& director = scene.system<CameraDirector>();

    FocusCamera& focus(const char* name, int priority, Vec3 at) {
        Entity& e = scene.createEntity(name);
        e.setPosition(at);
        FocusCamera& c = e.addComponent<FocusCamera>();
        c.setPriority(priority);
        return c;
    }
    void SetUp() override {
        mainEntity.setTag(Camera::kMainCameraTag);
        scene.start();
        scene.update(kFrame);
    }
};

TEST_F(DirectorFixture, HighestPriorityTakesTheViewAndALoweredOneHandsItBack) {
    EXPECT_EQ(director.liveCamera(), &gameplay);
    expectNear(mainEntity.position(), {0, 20, -10});

    room.setPriority(15);
    EXPECT_EQ(director.liveCamera(), &room);  // answered at once, before the frame
    EXPECT_TRUE(room.isLive());
    scene.update(kFrame);
    expectNear(mainEntity.position(), {30, 8, 4});

    room.setPriority(5);
    scene.update(kFrame);
    EXPECT_EQ(director.liveCamera(), &gameplay);
    expectNear(mainEntity.position(), {0, 20, -10});
}

TEST_F(DirectorFixture, InactiveOrDisabledCamerasAreIgnored) {
    decoration.setPriority(15);
    decoration.entity().setActive(false);
    scene.update(kFrame);
    EXPECT_EQ(director.liveCamera(), &gameplay);

    decoration.entity().setActive(true);
    EXPECT_EQ(director.liveCamera(), &decoration);
    decoration.setEnabled(false);
    EXPECT_EQ(director.liveCamera(), &gameplay);

    scene.destroy(gameplay.entity());
    scene.update(kFrame);
    EXPECT_EQ(director.liveCamera(), &room);  // the only one left enabled
}

TEST_F(DirectorFixture, EqualPrioritiesGoToTheOneChangedOrEnabledLast) {
    room.setPriority(10);
    EXPECT_EQ(director.liveCamera(), &room);
    decoration.setPriority(10);
    EXPECT_EQ(director.liveCamera(), &decoration);
    room.setEnabled(false);
    room.setEnabled(true);
    EXPECT_EQ(director.liveCamera(), &room);
    decoration.setPriority(10);  // the same value is no change
    EXPECT_EQ(director.liveCamera(), &room);
}

TEST_F(DirectorFixture, FocusCameraFollowsAndLooksAtItsTargets) {
    Entity& player = scene.createEntity("player");
    gameplay.follow = player;
    gameplay.followOffset = {0, 10, -10};
    gameplay.lookAt = player;
    gameplay.fieldOfView = 40;
    player.setPosition({5, 0, 5});
    scene.update(kFrame);
    expectNear(mainEntity.position(), {5, 10, -5});
    expectNear(mainEntity.forward(), Vec3{0, -1, 1}.normalized());
    EXPECT_EQ(main.fieldOfView, 40);
}

// A confined follow stops at the edges of its box while the target walks on; the corners may
// come either way round.
TEST_F(DirectorFixture, AConfinedFollowStopsAtTheEdgesOfItsBox) {
    Entity& player = scene.createEntity("player");
    gameplay.follow = player;
    gameplay.followOffset = {0, 10, -10};
    gameplay.confineFollow = true;
    gameplay.followMin = {4, 0, 5};
    gameplay.followMax = {-4, 0, -5};  // swapped corners
    const struct {
        Vec3 player, camera;
    } cases[] = {
        {{1, 0, 2}, {1, 10, -8}},      // inside: followed as it is
        {{9, 0, 2}, {4, 10, -8}},      // past the east edge
        {{-6, 0, -9}, {-4, 10, -15}},  // past the south-west corner
        {{0, 3, 7}, {0, 10, -5}},      // above the box and past its north edge
    };
    for (const auto& c : cases) {
        player.setPosition(c.player);
        scene.update(kFrame);
        expectNear(mainEntity.position(), c.camera);
    }
    gameplay.confineFollow = false;
    scene.update(kFrame);
    expectNear(mainEntity.position(), {0, 13, -3});
}

// A change of live camera glides over blendTime (eased, so halfway in time is halfway in
// place), on the scene's clock; the first camera of the run is taken at once.
TEST(CameraBlend, ANewLiveCameraIsReachedOverTheBlendTime) {
    Platform platform;
    Scene scene{platform};
    Entity& mainEntity = scene.createEntity("Main Camera");
    Camera& main = mainEntity.addComponent<Camera>();
    main.blendTime = 0.5f;
    auto focus = [&](const char* name, Vec3 at, int priority) -> FocusCamera& {
        Entity& e = scene.createEntity(name);
        e.setPosition(at);
        FocusCamera& c = e.addComponent<FocusCamera>();
        c.setPriority(priority);
        return c;
    };
    FocusCamera& gameplay = focus("gameplay", {0, 20, -10}, 10);
    FocusCamera& unlock = focus("unlock", {10, 20, -10}, 5);
    gameplay.fieldOfView = 40;
    unlock.fieldOfView = 60;
    scene.start();
    scene.update(kFrame);
    expectNear(mainEntity.position(), {0, 20, -10});  // no glide into the first view

    unlock.setPriority(15);
    scene.update(0.25f);  // the switch is seen in this frame: the glide starts here
    expectNear(mainEntity.position(), {0, 20, -10});
    EXPECT_TRUE(scene.system<CameraDirector>().blending());
    scene.update(0.25f);
    expectNear(mainEntity.position(), {5, 20, -10}, 1e-3f);
    EXPECT_NEAR(main.fieldOfView, 50, 1e-3f);
    scene.update(0.25f);
    expectNear(mainEntity.position(), {10, 20, -10});
    EXPECT_FALSE(scene.system<CameraDirector>().blending());

    // Handing the view back glides the same way.
    unlock.setPriority(5);
    scene.update(0.25f);
    scene.update(0.25f);
    expectNear(mainEntity.position(), {5, 20, -10}, 1e-3f);

    main.blendTime = 0;  // cuts
    unlock.setPriority(15);
    scene.update(kFrame);
    expectNear(mainEntity.position(), {10, 20, -10});
}

TEST(Camera, MainPrefersTheTaggedActiveCamera) {
    Platform platform;
    Scene scene{platform};
    EXPECT_EQ(Camera::main(scene), nullptr);
    Camera& first = scene.createEntity("first").addComponent<Camera>();
    Entity& tagged = scene.createEntity("tagged");
    tagged.setTag(Camera::kMainCameraTag);
    Camera& main = tagged.addComponent<Camera>();
    EXPECT_EQ(Camera::main(scene), &main);
    tagged.setActive(false);
    EXPECT_EQ(Camera::main(scene), &first);
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(scene), nullptr);
}

TEST(Camera, ScreenToViewportDividesByTheScreenSize) {
    Platform platform;
    Scene scene{platform};
    Camera& cam = scene.createEntity("cam").addComponent<Camera>();
    platform.input.setScreenSize({1080, 1920});
    EXPECT_EQ(cam.screenToViewport({540, 480}), (Vec2{0.5f, 0.25f}));
    EXPECT_EQ(cam.screenToViewport({1080, 0}), (Vec2{1, 0}));
    EXPECT_EQ(cam.viewportToScreen({0.5f, 0.25f}), (Vec2{540, 480}));
    platform.input.setScreenSize({0, 0});  // no screen: no division by zero
    EXPECT_EQ(cam.screenToViewport({540, 480}), (Vec2{0, 0}));
}

TEST(Camera, WorldToViewportProjectsAlongItsForward) {
    Platform platform;
    Scene scene{platform};
    Entity& e = scene.createEntity("cam");
    Camera& cam = e.addComponent<Camera>();
    cam.fieldOfView = 90;
    platform.input.setScreenSize({100, 100});
    expectNear(cam.worldToViewport({0, 0, 10}), {0.5f, 0.5f, 10});
    expectNear(cam.worldToViewport({10, 10, 10}), {1, 1, 10});  // the upper-right corner
    expectNear(cam.worldToViewport({-5, 0, 10}), {0.25f, 0.5f, 10});
    EXPECT_LT(cam.worldToViewport({0, 0, -3}).z, 0);  // behind

    e.setPosition({0, 0, 0});
    e.setEulerAngles({0, 90, 0});  // looking along +x
    expectNear(cam.worldToViewport({10, 0, 0}), {0.5f, 0.5f, 10});
    expectNear(cam.worldToViewport({10, 0, -10}), {1, 0.5f, 10});  // -z is to its right

    platform.input.setScreenSize({200, 100});  // wider screen: x spans twice the height
    expectNear(cam.worldToViewport({10, 0, -10}), {0.75f, 0.5f, 10});
    const Vec2 screen = cam.worldToScreen({10, 0, -10});
    EXPECT_NEAR(screen.x, 150, 1e-3f);
    EXPECT_NEAR(screen.y, 50, 1e-3f);
}

// Screens narrower than fitAspect keep its width of view (a point at the side edge stays at the
// edge) and see more above and below; wider screens keep the field of view.
TEST(Camera, NarrowerScreensThanFitAspectKeepItsWidthOfView) {
    Platform platform;
    Scene scene{platform};
    Camera& cam = scene.createEntity("cam").addComponent<Camera>();
    cam.fieldOfView = 90;
    cam.fitAspect = 0.5f;
    const Vec3 sideEdge{5, 0, 10}, topEdge{0, 10, 10};
    const struct {
        Vec2 screen;
        float verticalFov, sideX, topY;
    } cases[] = {
        {{500, 1000}, 90, 1, 1},           // at fitAspect
        {{250, 1000}, 126.87f, 1, 0.75f},  // half as wide: twice the height of view
        {{1000, 1000}, 90, 0.75f, 1},      // wider: the same height, more at the sides
    };
    for (const auto& c : cases) {
        platform.input.setScreenSize(c.screen);
        EXPECT_NEAR(cam.verticalFieldOfView(), c.verticalFov, 1e-2f) << c.screen.x;
        EXPECT_NEAR(cam.worldToViewport(sideEdge).x, c.sideX, 1e-4f) << c.screen.x;
        EXPECT_NEAR(cam.worldToViewport(topEdge).y, c.topY, 1e-4f) << c.screen.x;
    }
    cam.fitAspect = 0;  // off: the same field of view on every screen
    platform.input.setScreenSize({250, 1000});
    EXPECT_EQ(cam.verticalFieldOfView(), 90);
    cam.fitAspect = 10;
    platform.input.setScreenSize({1, 100000});  // the widening stops short of 180 degrees
    EXPECT_LT(cam.verticalFieldOfView(), 180);
}

// Both cameras take the same vertical field of view, strictly between 0 and 180 degrees, and
// refuse anything else with the same words.
TEST(Camera, BothCamerasRefuseAFieldOfViewOutsideZeroTo180) {
    ComponentRegistry registry;
    registerCameraComponents(registry);
    ContentLibrary library;
    struct Case {
        const char* value;
        bool loads;
    };
    const Case cases[] = {
        {"60", true}, {"179.5", true}, {"0", false}, {"180", false}, {"-5", false}};
    for (const char* type : {"Camera", "FocusCamera"})
        for (const Case& c : cases) {
            Platform platform;
            Scene scene{platform};
            const std::string text = std::string(R"({"scene": "s", "entities": [{"name": "Eye",
                "components": [{"type": ")") +
                                     type + R"(", "fields": {"fieldOfView": )" + c.value + "}}]}]}";
            const Status loaded =
                SceneLoader::loadFromString(text, "s.json", scene, registry, library);
            const std::string what = std::string(type) + " at " + c.value;
            EXPECT_EQ(loaded.ok(), c.loads) << what << ": " << loaded.message();
            if (c.loads) continue;
            EXPECT_NE(
                loaded.message().find("field \"fieldOfView\": must lie between 0 and 180 degrees"),
                std::string::npos)
                << what << ": " << loaded.message();
        }
}

}  // namespace
