// The tutorial hand and the small behaviours.
#include <gmock/gmock.h>

#include "core/color_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/load_context.h"
#include "framework/analytics_manager.h"
#include "framework/background_color_change.h"
#include "framework/camera_follow.h"
#include "framework/disable_on_fail.h"
#include "framework/disable_on_level_complete.h"
#include "framework/disable_on_level_start.h"
#include "framework/register_framework.h"
#include "framework/settings_manager.h"
#include "framework/shared_material_color_changer.h"
#include "framework/target_follow.h"
#include "framework/tutorial_hand_swipe_ab.h"
#include "tests/game/framework/framework_fixture.h"

namespace venue::testing {
namespace {

// Builds a hand with a mesh and a list of waypoints. The mesh's enabled flag shows whether the
// hand is visible, and at() reads where it stands.
struct Hand : FrameworkFixture {
    TutorialHandSwipeAB* hand = nullptr;
    engine::MeshRenderer* mesh = nullptr;

    // Makes one waypoint entity per point, in order. start() comes last, so the hand already has
    // its path and offset when it is created; an empty list gives a hand without a path.
    void build(std::vector<engine::Vec3> points) {
        engine::Entity& e = entity("Hand");
        mesh = &e.addComponent<engine::MeshRenderer>();
        hand = &e.addComponent<TutorialHandSwipeAB>();
        // The offset is on y alone, so x in the tests is the pure progress along the path.
        hand->followOffset = {0, 1, 0};
        for (size_t i = 0; i < points.size(); ++i) {
            engine::Entity& w = entity("Waypoint" + std::to_string(i));
            w.setPosition(points[i]);
            hand->waypoints.emplace_back(&w);
        }
        start();
    }
    engine::Vec3 at() const { return hand->entity().position(); }
};

// The hand moves 5 units a second, so the 5 units between the waypoints take about one second. It
// then rests for about 2.5 seconds and begins again at the first waypoint.
TEST_F(Hand, ItGlidesToTheLastWaypointRestsThenStartsAgain) {
    build({{0, 0, 0}, {5, 0, 0}});
    run(kFrame);
    EXPECT_TRUE(mesh->enabled());
    EXPECT_NEAR(at().x, 5.0f / 60, 1e-4f);
    EXPECT_EQ(at().y, 1) << "shifted by the offset";
    // About 0.97 seconds have passed in all, which is roughly 4.8 units: close to the waypoint but
    // short of it.
    run(0.95f);
    EXPECT_LT(at().x, 5);
    run(0.05f);
    EXPECT_NEAR(at().x, 5, 0.141f) << "reached within the reach distance";
    // The rest counts from the frame the last waypoint is reached.
    run(kFrame);
    // The index names the waypoint the hand is heading for. With two waypoints, 2 is one past the
    // last and marks the rest.
    EXPECT_EQ(hand->waypointIndex(), 2);
    const float rested = at().x;
    // The two runs straddle the end of the rest: at 2.45 seconds the hand has not moved, and by
    // 2.55 it has jumped back. At most about 0.05 seconds of new movement fits in, some 0.25
    // units, hence the bound of 0.5.
    run(2.45f);
    EXPECT_EQ(at().x, rested);
    run(0.1f);
    EXPECT_LT(at().x, 0.5f) << "back at the first waypoint";
    // The first waypoint is where the hand is placed, so the one it heads for next is index 1.
    EXPECT_EQ(hand->waypointIndex(), 1);
}

// Start and end are the same point, so the hand goes straight to its rest. Three seconds outlast
// that rest, and moving() being true shows that the cycle began again instead of stopping.
TEST_F(Hand, OneWaypointRestsInPlaceAndRestarts) {
    build({{2, 0, 2}});
    run(3);
    EXPECT_FLOAT_EQ(at().x, 2);
    EXPECT_TRUE(hand->moving());
}

// With no point to stand on, the hand neither moves nor shows its mesh; the warning is what tells
// a level designer why.
TEST_F(Hand, WithoutWaypointsItWarnsAndStaysHidden) {
    build({});
    run(0.5f);
    EXPECT_FALSE(mesh->enabled());
    EXPECT_FALSE(hand->moving());
    EXPECT_TRUE(warned("Please provide waypoints to TutorialHand!"));
}

// DisableTutorial() deactivates the whole entity, not just the mesh.
TEST_F(Hand, DisablingHidesItsEntity) {
    build({{0, 0, 0}, {1, 0, 0}});
    hand->DisableTutorial();
    EXPECT_FALSE(hand->entity().activeSelf());
}

using Behaviours = FrameworkFixture;

// Each behaviour answers its own notification: LevelStarted hides the hint and leaves the Hud
// visible. A hidden entity no longer listens.
TEST_F(Behaviours, HidingBehavioursHideTheirEntityAndListenAgainWhenShown) {
    auto& onStart = add<DisableOnLevelStart>("Hint");
    auto& onComplete = add<DisableOnLevelComplete>("Hud");
    auto& onFail = add<DisableOnFail>("Timer");
    start();
    hub->LevelStarted();
    EXPECT_FALSE(onStart.entity().activeSelf());
    EXPECT_TRUE(onComplete.entity().activeSelf());
    // Showing the entity again must subscribe it again, or the second LevelStarted would leave it
    // visible.
    onStart.entity().setActive(true);
    hub->LevelStarted();
    EXPECT_FALSE(onStart.entity().activeSelf());
    hub->LevelCompleted(LevelType::LevelType_1);
    hub->LevelFailed();
    EXPECT_FALSE(onComplete.entity().activeSelf());
    EXPECT_FALSE(onFail.entity().activeSelf());
    // Hiding also removed the subscription, including the one made when the hint was shown for the
    // second time.
    EXPECT_EQ(hub->onLevelStarted.listenerCount(), 0u);
}

// TargetFollow adds a configured offset, and CameraFollow keeps the distance it had from its
// target at the start, here (0, 10, -10).
TEST_F(Behaviours, FollowersKeepTheirOffsetOrTheirHeight) {
    engine::Entity& target = entity("Runner");
    auto& follow = add<TargetFollow>("Shadow");
    follow.followTarget = engine::Ref<engine::Entity>(target);
    follow.followOffset = {1, 2, 3};
    follow.keepStartingYPosition = true;
    // Set before start(), since this is the height that keepStartingYPosition holds on to.
    follow.entity().setPosition({0, 7, 0});
    auto& cameraFollow = add<CameraFollow>("Camera");
    cameraFollow.FollowObject = engine::Ref<engine::Entity>(target);
    cameraFollow.entity().setPosition({0, 10, -10});
    start();
    target.setPosition({5, 4, 5});
    run(kFrame);
    // The target at (5, 4, 5) plus the offset gives (6, 6, 8), and the kept starting height
    // replaces y with 7. The camera has no such switch, so its y follows the target: 4 + 10 = 14.
    EXPECT_EQ(follow.entity().position(), (engine::Vec3{6, 7, 8}));
    EXPECT_EQ(cameraFollow.entity().position(), (engine::Vec3{5, 14, -5}));
    follow.keepStartingYPosition = false;
    cameraFollow.isFollowing = false;
    target.setPosition({0, 0, 0});
    // With the height released, the shadow lands on the plain offset from the origin. The camera
    // stays at its last position because isFollowing is off.
    run(kFrame);
    EXPECT_EQ(follow.entity().position(), (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(cameraFollow.entity().position(), (engine::Vec3{5, 14, -5}));
}

TEST_F(Behaviours, ColoursFollowTheOverallLevel) {
    engine::Material m0, m1, m2, m3, shared;
    ColorList colors;
    colors.items = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    struct Case {
        int level;
        // Chosen by level / 3 in whole numbers, mod the 4 materials: level 5 gives 1 and so m1,
        // level 9 gives 3 and so m3, and level 12 gives 4 mod 4 = 0, back at m0.
        engine::Material* background;
        // The shared colour is picked by level mod the 3 colours. Red is index 0, so it is 1 for
        // levels 3, 6, 9 and 12 and 0 for the others.
        float red;  // of the shared colour
    } cases[] = {{1, &m0, 0}, {2, &m0, 0}, {3, &m1, 1},  {5, &m1, 0},
                 {6, &m2, 1}, {9, &m3, 1}, {12, &m0, 1}, {7, &m2, 0}};
    for (const Case& c : cases) {
        newScene();
        prefs->setInt("CURRENT_LEVEL", c.level);
        add<SaveSystem>("Save");
        engine::Entity& bg = entity("Background");
        auto& renderer = bg.addComponent<engine::MeshRenderer>();
        auto& change = bg.addComponent<BackgroundColorChange>();
        change.levelCountToChangeColor = 3;
        change.mr = engine::Ref<engine::MeshRenderer>(renderer);
        for (engine::Material* m : {&m0, &m1, &m2, &m3}) change.bgMaterials.emplace_back(m);
        auto& holder = entity("Props").addComponent<engine::MeshRenderer>();
        // The tint is written into the material itself and not into a copy for this renderer,
        // which is why the check below can read it from shared.
        holder.setMaterial(engine::Ref<engine::Material>(shared));
        auto& tint = holder.entity().addComponent<SharedMaterialColorChanger>();
        tint.sharedMaterialHolder = engine::Ref<engine::MeshRenderer>(holder);
        tint.colors = engine::Ref<ColorList>(colors);
        start();
        run(kFrame);
        EXPECT_EQ(renderer.material(), c.background) << "level " << c.level;
        EXPECT_EQ(shared.getColor(engine::Material::kBaseColor).r, c.red) << "level " << c.level;
    }
}

// The colour is picked by level mod the number of colours, which has no result for an empty list.
// The field's setter therefore refuses the list at load, before a level could ask for a colour.
TEST(FrameworkFieldsColours, AnEmptyColourListIsRefusedAtLoad) {
    engine::ComponentRegistry registry;
    registerFrameworkTypes(registry);
    engine::Platform platform;
    engine::Scene scene(platform);
    const auto* type = registry.component("SharedMaterialColorChanger");
    engine::Component& component = type->createComponent(scene.createEntity("e"));
    ColorList empty;
    // Resolves any asset name to the one list set below, so the name in the data does not matter.
    struct Assets : engine::NoReferences {
        engine::Asset* list = nullptr;
        engine::Asset* asset(const std::string&) const override { return list; }
    } assets;
    assets.list = &empty;
    // field() gives a pointer to the setter, which is called with the component, the data and the
    // resolver, as a scene load would do. A refused value comes back as a Status that reads as
    // false and carries the message.
    const engine::Status set = (*type->field("colors"))(
        component, engine::DataValue::object({{"asset", engine::DataValue::string("c")}}), assets);
    EXPECT_FALSE(set);
    EXPECT_EQ(set.message(), "the colour list is empty (it needs at least one colour)");
}

// 300 frames a second is the display's wish: the simulation's step stays what the runner gives.
TEST_F(Behaviours, TheTargetFrameRateLeavesTheSimulationStepAlone) {
    add<SettingsManager>("Settings");
    add<AnalyticsManager>("Analytics");
    start();
    EXPECT_EQ(platform.app.targetFrameRate, 300);
    run(kFrame);
    // deltaTime() is still the step handed to run() and not 1/300, so movement does not depend on
    // the display's target rate.
    EXPECT_FLOAT_EQ(scene->deltaTime(), kFrame);
    EXPECT_TRUE(warned("Uncomment methods to enable analytics!"));
}

}  // namespace
}  // namespace venue::testing
